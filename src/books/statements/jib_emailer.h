// Keeps a run's statements as a ".jib" file, and mails each owner of such a file their own pages.
//
// The file is a zip archive of one table, JibEmail.dbf, with a row for each line of the run.
#pragma once

#include "books/mail/report_mail.h"
#include "books/masters/master_rows.h"
#include "books/statements/opstmt_convert.h"
#include "data/cursor.h"

namespace talvo {

/// The owner list has these, and the number, name and addresses of `CUST`.
namespace emailOwner {
inline constexpr Column<int> sendit{"sendit", 1};
inline constexpr Column<QString> status{"status", 5};  ///< Empty, "Sent" or "Error".
}  // namespace emailOwner

/// The e-mail files of the pending run and of the runs kept, with the owner's lines of company `comp` under his new
/// number, so that they go to him and never to whoever is given the old one. Their pages stay as they were sent.
std::vector<FileChange> renumberedEmailFiles(DataSession& session, const QString& comp, const QString& oldNo,
                                             const QString& newNo);

class JIB_Emailer {
public:
    struct Mailing {
        QString from;  ///< Without the sender's name.
        QString cc;    ///< Gets a copy of each owner's first message.
        QString subject;
        MailPriority priority = MailPriority::Normal;
        bool confirm = false;
        bool attachmentOnly = false;
    };

    struct Outcome {
        int nEmailSendCount = 0;  ///< Messages, of which an owner may get several.
        int failed = 0;
        QString cErrMsg;           ///< Of the last failure.
        bool unreachable = false;  ///< The last failure was that the server did not answer.
    };

    explicit JIB_Emailer(DataSession& session) : session_(session), opConverter_(session, ConvertTarget::Email) {}

    /// Makes the current run's file from the joined pages `name` of the data directory.
    void email_OpRunToEmail(const QString& name);

    /// Opens the file at `path` and fills `curEmailOwners`, with no owner ticked.
    void email_LoadData(const QString& path);
    /// The conditions of the loaded run, a line each.
    QStringList email_OpFilterToText() const;
    /// Mails the ticked owners of `curEmailOwners` and gives each a status. A failure never ends it.
    Outcome email_Send_SSL(const MailAccount& account, const Mailing& mailing);
    /// Stores the statuses in the file, if any message went out since it was loaded.
    void email_CloseLoadedData();

    Cursor curEmailOwners;

private:
    void email_GetOwners();
    void save(const QString& path, bool withMarks);

    DataSession& session_;
    OpstmtConvert1 opConverter_;
    QString loadedFile_;
    bool anySent_ = false;
};

}  // namespace talvo
