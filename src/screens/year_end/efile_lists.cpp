// The ways back to e-file batches: the saved ones to review and send, the accepted ones to reopen or ask about.
#include "books/efile/batch_file.h"
#include "books/efile/batch_summary.h"
#include "catalogue/glmhed.h"
#include "screens/year_end/efile_dialogs.h"
#include "ui/app/application.h"
#include "ui/app/task_manager.h"
#include "ui/forms/frm_dialog.h"
#include "ui/screen.h"

namespace talvo {
namespace {

// Lists the batch files of the data folder, saved or accepted, and opens, deletes or asks about
// the one selected. The base class keeps the grid, the selection and the hand-over to the review
// screens, while the two lists derived from it decide which files belong and what activating a row
// does. The status form takes one accepted batch, asks for credentials, queries the service by the
// order number stored for that batch and shows the reply in a grid of its own.
constexpr Column<QString> fileName{"filename", 60};
constexpr Column<QString> fileType{"filetype", 4};
constexpr Column<QString> fileSize{"filesize", 10};
constexpr Column<QDate> fileDate{"filedate"};

/// The batch files of a folder: one row for each, or one row that says there are none.
class batch_list : public frm_dialog {
public:
    batch_list(const QString& caption, QString none) : frm_dialog({.caption = caption}), none_(std::move(none))
    {
        cmdOk.caption("  View");
        // The lambda goes through the virtual method, so a derived list's override takes effect
        // although the handler is set here.
        list_.onActivate = [this] { onActivateRow(); };
        addButton("Delete", [this] { deleteFile(); });
    }

protected:
    /// The files to list, with their kind.
    virtual std::vector<std::pair<QString, QString>> files() const = 0;
    virtual void onActivateRow() { view(); }
    virtual void view() = 0;

    // Rebuilds the grid from the folder. It calls the virtual files() and shownName(), so it
    // cannot run in this class's constructor, where the derived part does not exist yet; each
    // derived constructor calls it last, after its columns and members are set.
    void reload()
    {
        Cursor rows{Schema{fileName, fileType, fileSize, fileDate}};
        for (const auto& [path, type] : files()) {
            const QFileInfo info(path);
            // The size is stored as text, padded on the left to ten characters so that the digits
            // line up: 2048 becomes six blanks and 2048.
            rows.append()
                .set(fileName, shownName(info))
                .set(fileType, type)
                .set(fileSize, QString::number(info.size()).rightJustified(10))
                .set(fileDate, info.lastModified().date());
        }
        // The notice stands in the file name column like a file, and selected() compares against
        // it so that it cannot be opened or deleted.
        if (rows.empty()) rows.append().set(fileName, none_);
        list_.setRows(std::move(rows));
    }

    // This and pathOf() undo each other: whatever is shown must lead back to the same file, so a
    // class that overrides one needs the other to match.
    virtual QString shownName(const QFileInfo& info) const { return info.fileName(); }
    virtual QString pathOf(const Record& row) const { return QDir(dataFolder()).filePath(row[fileName]); }

    /// The batch file of the current row; none, having said so, when there is none.
    std::optional<QString> selected()
    {
        // The row is checked against both ends, since the grid may have no current row; such a
        // case gives an empty name and ends in the message below.
        const int row = list_.currentRow();
        const QString name = row >= 0 && row < list_.rows().size() ? QString(list_.rows()[row][fileName]) : QString();
        if (name.trimmed().isEmpty() || name == none_) {
            dialogs().inform("A file has not been selected.");
            return std::nullopt;
        }
        return pathOf(list_.rows()[row]);
    }

    static QString typeOf(const Record& row) { return row[fileType]; }
    // Has no check of its own: call it after selected() has returned a path, which proves that the
    // current row exists.
    const Record& current() const { return list_.rows()[list_.currentRow()]; }

    void review(const QString& path, bool w2, bool accepted)
    {
        // The billing notice goes to the company's own address.
        QString email;
        // The company is found through the payer number of the batch's first payee. If the batch
        // cannot be summarised, has no payees or names an unknown company, the address stays empty
        // and the review opens all the same.
        if (const std::optional<BatchSummary> summary = summariseBatch(path, w2); summary && !summary->payees.empty())
            if (const std::optional<Record> company =
                    session().locate(glmhed::table, glmhed::compnum == summary->payees.value(0, "payernum")))
                email = QString((*company)[glmhed::email]).trimmed();
        // The arguments are matched by position, so their order must follow that of both review
        // forms.
        oTaskManager().loadForm(w2 ? "efile_show_w2" : "efile_show_1099", FormType::Modal,
                                {path, false, email, accepted});
        // The file may have changed or gone during the review, so the folder is read again.
        reload();
    }

    // Created by its initialiser before the constructor body runs, which lets that body set the
    // handler and the derived classes add their columns.
    Grid& list_ = body().grid("Files");

private:
    bool onOk() override
    {
        view();
        // False keeps the list open after a review, so that another file can be chosen.
        return false;
    }

    void deleteFile()
    {
        const std::optional<QString> path = selected();
        if (!path) return;
        if (!dialogs().ask("Delete " + QFileInfo(*path).fileName() + "?")) return;
        // The lock is asked for after the user has confirmed, and lives until the method ends, so
        // the file is removed while no other workstation can hold it for review.
        std::optional<BatchLock> lock = BatchLock::take(*path);
        if (!lock) return dialogs().warn("This batch is being reviewed on another workstation, and stays.");
        if (!QFile::remove(*path)) dialogs().stop(*path + " could not be deleted.");
        reload();
    }

    QString none_;
};

class efile_list : public batch_list {
public:
    // The type serves twice, as a word in the caption and as the file extension that files() looks
    // for.
    explicit efile_list(const QString& type)
        : batch_list("Listing of Saved " + type + " E-File(s)", "No E-Files Found."), type_(type)
    {
        list_.column("E-File name(s)", fileName).unsorted();
        list_.column("File Size", fileSize).unsorted();
        list_.column("File Date", fileDate).unsorted();
        cmdCancel.caption("Cancel");
        reload();
    }

private:
    std::vector<std::pair<QString, QString>> files() const override
    {
        std::vector<std::pair<QString, QString>> found;
        for (const QFileInfo& info : QDir(dataFolder()).entryInfoList(QDir::Files, QDir::Name))
            if (info.suffix().compare(type_, Qt::CaseInsensitive) == 0) found.emplace_back(info.filePath(), type_);
        return found;
    }

    void view() override
    {
        if (const std::optional<QString> path = selected()) review(*path, type_.toUpper() == "W2", false);
    }

    QString type_;
};

class efile_list_accepted : public batch_list {
public:
    // The argument is accepted because the form is registered with one, but it is ignored: this
    // list shows both kinds.
    explicit efile_list_accepted(const QString& = {})
        : batch_list("Listing of Accepted E-File(s)", "No Accepted E-Files Found.")
    {
        list_.column("File Name", fileName).unsorted();
        list_.column("File Type", fileType).unsorted();
        list_.column("File Size", fileSize).unsorted();
        list_.column("File Date", fileDate).unsorted();
        addButton("  Check Status", [this] { checkStatus(); });
        cmdCancel.caption("  Close");
        reload();
    }

private:
    std::vector<std::pair<QString, QString>> files() const override
    {
        std::vector<std::pair<QString, QString>> found;
        // The extension tells the kind: A10 is a 1099 batch and AW2 a W2 batch. The 1099 files
        // come first, each group in order of name. pathOf() turns the kind back into the
        // extension, so a new pair has to be added there as well.
        for (const auto& [extension, type] : {std::pair{"A10", "1099"}, {"AW2", "W2"}})
            for (const QFileInfo& info : QDir(dataFolder()).entryInfoList(QDir::Files, QDir::Name))
                if (info.suffix().compare(extension, Qt::CaseInsensitive) == 0)
                    found.emplace_back(info.filePath(), type);
        return found;
    }

    QString shownName(const QFileInfo& info) const override { return info.completeBaseName(); }
    QString pathOf(const Record& row) const override
    {
        // The shown name lacks its extension, so the type column supplies it: SMITH with type 1099
        // leads to SMITH.A10, and SMITH with type W2 to SMITH.AW2.
        return QDir(dataFolder()).filePath(QString(row[fileName]) + (typeOf(row) == "1099" ? ".A10" : ".AW2"));
    }

    // A double purpose is avoided by splitting the actions: activating a row asks for the status,
    // while the View button opens the batch.
    void onActivateRow() override { checkStatus(); }

    void view() override
    {
        if (const std::optional<QString> path = selected()) review(*path, typeOf(current()) == "W2", true);
    }

    void checkStatus()
    {
        if (const std::optional<QString> path = selected())
            oTaskManager().loadForm("efile_status_check", FormType::Modal, {*path, typeOf(current())});
    }
};

// The names of these columns are also the keys under which onInit finds the values in the
// service's reply.
constexpr Column<QString> statusDesc{"statusdesc", 25};
constexpr Column<QString> applyDate{"applydate", 30};
constexpr Column<QString> rejection{"rejdet", 75};

/// What the service says of an accepted batch.
class efile_status_check : public frm {
public:
    efile_status_check(const QString& path, const QString& formType)
        : frm({.caption = "Status", .modal = true}), path_(path), formType_(formType)
    {
        payer_ = &body().heading("Payer's Name - ");
        order_ = &body().add<txtlabel>("Order No.");
        body()
            .add<txtlabel>("Form Type")
            .initially(formType == "1099" ? "1099MISC"
                       : formType == "W2" ? "W2"
                                          : "Unknown Form Type");
        // A starting text, replaced when the reply names a service.
        service_ = &body().add<txtlabel>("Service Selection").initially(QString("Recipient E-file"));
        grid_.column("Order Status", statusDesc).unsorted();
        grid_.column("Order Status Date", applyDate).unsorted();
        grid_.column("Rejection Detail", rejection).unsorted().stretch();
        addCloseButton("  Close");
    }

private:
    // Fills the form in steps: payer, order number, credentials, then the service's reply. It
    // returns false when the login is cancelled or refused, and true where the window can stand
    // with what it has, even with an empty grid.
    bool onInit() override
    {
        WageFiler client(session(), eFileSettings(), oApp().wageFilerLogging);
        QString refusal;
        // A batch that cannot be read is reported but does not end the check, since the query
        // needs just the order number.
        if (const std::optional<BatchSummary> summary = summariseBatch(path_, formType_ == "W2", &refusal);
            summary && !summary->payees.empty())
            payer_->setText("Payer's Name - " + summary->payees.value(0, "payername").trimmed());
        else
            dialogs().stop("Error loading " + path_ + "." + (refusal.isEmpty() ? QString() : "  " + refusal));
        const QString oid = client.getStoredOID(path_);
        order_->set_value(oid);
        const std::optional<std::pair<QString, QString>> login = askCredentials(dialogs());
        if (!login) return false;
        // getStoredOID() reports failure through this word in place of a number, so it must be
        // caught before the query is sent.
        if (oid == "ERROR") {
            dialogs().inform("Error opening file.");
            return true;
        }
        if (!client.generalStatusCheck(login->first, login->second, oid)) return true;
        // The code is compared as text; any value but "1" is reported as a problem with the
        // credentials, with the code shown.
        if (client.statusCode() != "1") {
            dialogs().inform("Error with credentials.  Check Username and Password.  Error code-> " +
                             client.statusCode());
            return false;
        }
        Cursor rows{Schema{statusDesc, applyDate, rejection}};
        QString last, service;
        for (const auto& row : client.reply().rows()) {
            rows.append()
                .set(statusDesc, row.value("statusdesc"))
                .set(applyDate, row.value("applydate"))
                .set(rejection, row.value("rejdet"));
            // Each row overwrites both values, so the last row of the reply decides the status
            // tested below and the service shown.
            last = row.value("statusdesc").trimmed();
            service = row.value("srvcreq").trimmed();
        }
        if (!service.isEmpty()) service_->set_value(properCase(service));
        // The rows are dropped before they reach the grid, and the user is asked for the
        // credentials that belong to this order.
        if (last == "NO BATCH") {
            dialogs().inform("Incorrect credentials for E-File: " + QFileInfo(path_).completeBaseName() +
                             " Order No: " + oid + "\nPlease enter correct UserID and Password");
            return false;
        }
        grid_.setRows(std::move(rows));
        return true;
    }

    // Splits at blanks alone, so a letter after a hyphen stays small: "RECIPIENT E-FILE" becomes
    // "Recipient E-file", the same spelling as the starting text.
    static QString properCase(const QString& text)
    {
        QStringList words = text.toLower().split(' ');
        for (QString& word : words)
            if (!word.isEmpty()) word[0] = word[0].toUpper();
        return words.join(' ');
    }

    QString path_;
    QString formType_;
    QLabel* payer_;
    txt* order_;
    txt* service_;
    Grid& grid_ = body().grid("Status");
};

const FormClass<efile_list, QString> list{"efile_list"};
const FormClass<efile_list_accepted, QString> accepted{"efile_list_accepted"};
// checkStatus() opens the form by this name and passes path and type in this order, so the two
// places must agree.
const FormClass<efile_status_check, QString, QString> status{"efile_status_check"};

}  // namespace
}  // namespace talvo
