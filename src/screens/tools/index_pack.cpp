// Index and Pack: rebuilds the indexes of the chosen files, and removes their deleted rows for good.
#include "base/codes.h"
#include "books/mods/m_index_pack.h"
#include "ui/screen.h"

namespace talvo {
namespace {

struct FileChoice {
    const char* caption;
    const char* file;
};

constexpr FileChoice files[] = {
    {"GL Transaction", "TRAN.DBF"},
    {"GL Chart of Accounts for Company", "GL.DBF"},
    {"Vendor", "VENDOR.DBF"},
    {"Unit", "UNIT.DBF"},
    {"A/P Computer Checks", "APCHECK.DBF"},
    {"Recurrent Transaction", "RTRAN.DBF"},
    {"Company Heading", "GLMHED.DBF"},
    {"Owner/Customer", "CUST.DBF"},
    {"Division of Interest", "DOI.DBF"},
    {"GL Chart of Accounts for Unit", "AFE.DBF"},
    {"Employee", "EMP.DBF"},
    {"Employee Quarter & YTD Values", "QTRYTD.DBF"},
    {"Critical Action", "ACTION.DBF"},
    {"Land Management", "LAND.DBF"},
    {"Bank Reconciliation", "BANK.DBF"},
};

// Ticked, it counts as a choice of its own, though it names no file that has indexes.
constexpr FileChoice selectAll{"Select All", "T_LAND"};

class index_pack : public frm {
public:
    explicit index_pack(const QString& cAction)
        : frm({.caption = myProper(cAction), .area = Area::Tools, .modal = true}), work_(myProper(cAction))
    {
        Panel& sides = body().section("Select file(s) to " + work_).row();
        Panel& left = sides.column();
        Panel& right = sides.column();
        for (const FileChoice& choice : files)
            boxes_.push_back(&(boxes_.size() * 2 < std::size(files) ? left : right).add<chk>(choice.caption));
        all_ = &right.add<chk>(selectAll.caption);
        all_->onChange([this] { invert(all_->get_value()); });

        const QString icon = isPack() ? "edit-table-delete-row" : "view-sort-ascending";
        addButton(work_, [this] { rebuildTicked(); }).icon(icon);
        addButton(work_ + " All", [this] { rebuild({"ALL"}, true); }).icon(icon);
        cancel_ = &addCloseButton("Cancel");
    }

private:
    bool isPack() const { return work_ == "Pack"; }

    void invert(bool allTicked)
    {
        if (std::exchange(allTicked_, allTicked) == allTicked) return;
        for (chk* box : boxes_) box->set_value(!box->get_value());
    }

    void rebuildTicked()
    {
        QStringList names;
        for (size_t place = 0; place < boxes_.size(); ++place) {
            if (boxes_[place]->get_value()) names << files[place].file;
        }
        if (all_->get_value()) names << selectAll.file;
        if (names.isEmpty()) return dialogs().warn("No file(s) have been selected.");
        rebuild(names, isPack());
    }

    void rebuild(const QStringList& names, bool pack)
    {
        oApp().session().closeTables();
        IndexPack run(session());
        run.bPack = pack;
        for (const QString& name : names) run.index(name);
        run.reportOutcome(work_);
        cancel_->setFocus();
    }

    const QString work_;
    std::vector<chk*> boxes_;
    chk* all_;
    cmd* cancel_;
    bool allTicked_ = false;
};

const FormClass<index_pack, QString> form{"index_pack"};

}  // namespace
}  // namespace talvo
