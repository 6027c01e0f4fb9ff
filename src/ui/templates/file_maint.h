// The screen of a master file: a filtered list on one page, and the current record on the other.
//
//     cri() : file_maint({.caption = "Critical Action File", .layout = "Cri_Rept.frx"})
//     {
//         filter().prefix<txt>("Prospect #", action::pnum).upper();
//         list().column("Prospect", action::pnum).thenBy({action::nextdate});
//         page().add<lookup::company>("*Company", action::comp).key();
//         report([this](const Cursor& rows) { return actions_.getReport_ActionListing(rows); });
//     }
//     Action& actions_ = addBizObj<Action>();
//
// The list is a copy of the master object's detail view, and `oRecord` a copy of its current row. A save checks the
// fields on all inner pages, the key, `onFormValid` and `onBeforeSave`, which may all talk to the user. Then one
// transaction compares the save counter, writes only what the edit changed, and runs `onSave`.
#pragma once

#include "ui/screen.h"
#include "ui/templates/xtra_cond.h"

namespace talvo {

struct MasterFileOptions {
    QString caption;
    /// The listing's layout, unless the conditions dialog chooses one.
    QString layout;
    /// The refusal of a new record whose key is on file.
    QString duplicate = "This record has already been entered.";
    /// The column that the company filter tests.
    AnyColumn company = Column<QString>{"comp", 2};
    /// Offers "Case Sensitive Match".
    bool matchCase = true;
    /// The View/Edit page can be chosen even while nothing is listed.
    bool pageAlwaysOpen = false;
    /// Opens on a new record.
    bool addNew = false;
    Area area = Area::MasterFiles;
};

class file_maint : public frm_data {
public:
    explicit file_maint(const MasterFileOptions& options);

    void getData();
    void add() override;
    void edit() override;
    void save() override;
    void cancel() override;
    void deleteRecord() override;
    void recall() override;

    void refreshForm() override;
    QString getCompanyNumber() const override;
    bool canDoReport() const override { return !bEditMode && !bIsTableEmpty; }
    void doReport() override { request(ReportMode::Print); }

protected:
    /// Rows of another file that the user may have deleted or recalled together with the record.
    struct Dependents {
        QString question;
        /// Answers how many rows it marked.
        std::function<int()> mark;
        QString noneFound;
        QString done;
    };

    /// The fields stand in columns, the first of which begins with the company.
    expression_creator& filter() { return filter_; }
    expression_creator& nextFilterColumn() { return filter_.in(filterColumns_.column().remembered()); }
    lookup::company& filterCompany() const { return filterCompany_; }
    Grid& list() const { return list_; }
    /// View/Edit. Its fields are enabled only while the form adds or edits.
    Panel& page() const { return page_; }
    /// False leaves the records only to be looked at and printed.
    void allowChanges(bool allowed);
    /// A button of the screen's own, under the pages.
    cmd& addAction(const QString& caption, std::function<void()> action);
    /// Opens the record's notes file, which goes by the usual name when the record names none.
    cmd& addNotesButton();
    /// A "?" beside the last field of `panel`.
    cmd& addHelp(Panel& panel, const QString& explanation, std::function<void()> then = {});

    /// Makes the listing's rows from the list's; without it they are printed as they stand. It may read
    /// `cDataCurrentOrder` and add variables to `oReportMgr`.
    void report(std::function<Cursor(const Cursor& rows)> gather) { gather_ = std::move(gather); }
    /// The same after a conditions dialog.
    template <class Dialog>
    void report(std::function<Cursor(const Cursor& rows, const Dialog& asked)> gather)
    {
        makeConditions_ = [] { return std::make_unique<Dialog>(); };
        gather_ = [this, gather](const Cursor& rows) { return gather(rows, static_cast<Dialog&>(*conditions_)); };
    }

    /// `oRecord` is another record, or a blank one for adding: fill the fields that are not bound to it.
    virtual void onAfterMyGo() {}
    /// Runs inside the save's transaction, for the writes that stand or fall with it. It must not wait for the user.
    virtual void onSave(const Record& /*stored*/) {}
    /// In the order in which they are asked about.
    virtual std::vector<Dependents> dependents(bool /*deleting*/) { return {}; }

    void onAfterFormCreated() override;
    bool onHasDataChanged() override;
    bool onBeforeReportIt() override;
    Cursor onGetReportCursor(ReportManager& manager) override;
    QString reportCompany() override { return {}; }
    QString reportConditions() override { return listedConditions_; }
    Move moveBy(Step step) override;
    bool load() override;
    void keyPressEvent(QKeyEvent* event) override;

    /// The record as it was when the add or edit began.
    Record oSaveRecord;
    /// The listing's order: that of the last click on a title, or the last one chosen for a report.
    std::vector<SortKey> cDataCurrentOrder;
    /// The save that `onAfterSave` follows added a record.
    bool bWasAddMode = false;
    const bool bAddNew;
    cmd* cmdClose = nullptr;

private:
    enum Page { FilterPage, RecordPage };

    void addButtons();
    void wireList();
    void myGo();
    void takeStored(const Record& stored);
    void showRecordPage();
    void endEdit();
    bool canLeavePage();
    bool areFieldsValid(const Panel& panel);
    bool isKeyFree();
    void mark(bool deleted);
    void showNotes();

    std::vector<cmd*> changers_;
    bool allowsChanges_ = true;
    MasterFileOptions master_;
    pgf& pages_ = body().pages();
    Panel& filterPage_ = pages_.page("Filter");
    Panel& filterColumns_ = filterPage_.row();
    expression_creator filter_{filterColumns_.column().remembered()};
    lookup::company& filterCompany_;
    Panel& filterButtons_ = filterPage_.row();
    chk& matchCase_ = filterButtons_.add<chk>("Case Sensitive Match").remembered();
    Grid& list_ = filterPage_.grid("Records");
    Panel& page_ = pages_.page("View/Edit").editWatch();
    Panel& actions_ = body().row();
    QLabel* track_ = nullptr;
    QLabel* deletedMark_ = nullptr;

    Record oBlankRecord_;
    QString listedConditions_;
    std::function<Cursor(const Cursor&)> gather_;
    std::function<std::unique_ptr<xtra_cond>()> makeConditions_;
    std::unique_ptr<xtra_cond> conditions_;
};

}  // namespace talvo
