// Reads the HTML of statement runs back, line by line, and cuts it anew: by owner, for a reprint, or for one e-mail.
#pragma once

#include <QStringList>

#include <span>
#include <vector>

namespace talvo {

class DataSession;

struct StatementLine {
    static constexpr int width = 150;

    QString info;
    bool issummary = false;  ///< Of an owner's first heading or of the summary.
    QString owner;           ///< Empty on the filter page.
    QString tcomp;
    QString status;  ///< Of the owner's e-mail.
    bool removed = false;
};

/// It decides the style rules at the head of what is written.
enum class ConvertTarget { StorePrint, StorePrint05, Email, JibParseEmail };

/// The first `limit` lines of a text file, or all, each cut to `width` and without trailing blanks.
QStringList readLines(const QString& path, int width, qsizetype limit = -1);

class OpstmtConvert1 {
public:
    explicit OpstmtConvert1(DataSession& session, ConvertTarget target = ConvertTarget::StorePrint)
        : session_(session), convertTarget_(target)
    {
    }
    OpstmtConvert1(const OpstmtConvert1&) = delete;
    ~OpstmtConvert1() { deletePrintFiles(); }

    /// Reads files of the data directory, each of them a whole run.
    void reportToDbf(const QStringList& names);
    /// Reads the print files of one run, by their paths, and keeps its filter page.
    void reportToDbf3(const QStringList& paths);

    // Both replace `aPrintFiles`, and answer whether there is anything to print.
    /// Owner by owner. An empty bound is none.
    bool dbfToReport(const QString& first, const QString& last, bool summaryOnly);
    /// The filter page, and the owners who do not get their statements by e-mail.
    bool dbfToReport2();

    /// Answers the text of the message that carries one owner's `lines`, and writes its attachment to `path`.
    QString writeData_Email(const QStringList& lines, const QString& path, bool attachmentOnly);

    std::vector<StatementLine> tempReport;
    /// Paths in the program directory. The files last until the next are written, or as long as the converter.
    QStringList aPrintFiles;
    QString cExtraTitle;  ///< As typed; it goes at the top of every page of `dbfToReport`.
    /// False for HTML that has neither a filter page nor owners.
    bool bIsPrintPastStatement = true;

private:
    void appendData(const QString& path);
    const QStringList& htmlHeader();
    bool writePrintFiles(const QStringList& lines, const QStringList& pageStarts, const QString& title);
    void deletePrintFiles();

    DataSession& session_;
    ConvertTarget convertTarget_;
    QStringList header_;
};

}  // namespace talvo
