#include "books/year_end/irs_names.h"

#include "base/text.h"
#include "catalogue/cust.h"
#include "catalogue/glmhed.h"
#include "catalogue/vendor.h"
#include "data/session.h"
#include "output/old_print.h"
#include "output/pages.h"
#include "output/printers.h"
#include "output/report/report.h"
#include "output/whole_file.h"
#include "xbase/errors.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace talvo {
namespace {

/// In the order in which a name is searched for them.
const QStringList suffixes{"M.D.", "M.D", "MD.", "III", "JR.", "SR.", "SR", "JR", "MD"};

/// Where `token` stands after a blank and before a blank or the end; -1 when nowhere.
qsizetype findToken(const QString& name, const QString& token)
{
    const QRegularExpression pattern(" " + QRegularExpression::escape(token) + "(?= |$)",
                                     QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(name);
    return match.hasMatch() ? match.capturedStart() : -1;
}

bool endsWithSuffix(const QString& name)
{
    return std::ranges::any_of(suffixes,
                               [&](const QString& token) { return name.endsWith(" " + token, Qt::CaseInsensitive); });
}

/// The suffix that the name holds, which is then taken out of it.
std::optional<QString> takeSuffix(QString& name)
{
    for (const QString& token : suffixes) {
        if (findToken(name, token) < 0) continue;
        for (qsizetype at; (at = findToken(name, token)) >= 0;) name.remove(at, token.size() + 1);
        return token;
    }
    return std::nullopt;
}

QString initialOf(const QString& word)
{
    return QString(word).remove('.').left(1);
}

QString withoutCommas(const QString& text)
{
    return QString(text).remove(',');
}

/// The headings of the log's columns, which stand above the new names of each line.
QString columnHeads(int newNameColumn)
{
    return padRight("Comp Number Old Name", newNameColumn) + padRight("New First Name", 26) + "MI " +
           padRight("Last Name", 22) + "Association Name";
}

QString columnRules(int oldNameWidth)
{
    return "---- ------ " + QString(oldNameWidth, '-') + "  " + QString(21, '-') + "     -- " + QString(20, '-') +
           "  " + QString(26, '-');
}

struct Table {
    const TableDef& definition;
    QString noun;  ///< "Owner", "Vendor".
    QString question;
    QStringList heading;
    int nameWidth;
    Column<bool> flag;
};

const Table owners{
    cust::table,
    "Owner",
    "Are Owner/Customer names entered First Name first?",
    {" ", "", "OWNER/CUSTOMER NAME CONVERSION", "-------------- ---- ----------", "", columnHeads(53), columnRules(39)},
    40,
    glmhed::echgedown};
const Table vendors{vendor::table,
                    "Vendor",
                    "Are Vendor names entered First Name first?",
                    {"VENDOR NAME CONVERSION", "------ ---- ----------", "", columnHeads(38), columnRules(24)},
                    25,
                    glmhed::echgedven};

class Conversion {
public:
    Conversion(DataSession& session, Printers& printers, const QString& comp, const Table& table)
        : session_(session), printers_(printers), comp_(comp), table_(table)
    {
    }

    void run()
    {
        const bool firstNameFirst = session_.dialogs().ask(table_.question);
        log_ = table_.heading;
        Condition ofCompany = comp_ == "ALL" ? Condition() : cust::comp == comp_;
        const Cursor rows = session_.select(table_.definition, ofCompany, {cust::comp, cust::number});
        int blankIds = 0;
        ProgressScope progress(session_.progress(), table_.noun + " Name Conversion", rows.size());
        for (const Record& row : rows) {
            progress.step(row[cust::number]);
            if (isBlank(row[cust::fedid])) ++blankIds;
            convert(row, firstNameFirst);
            ++totcount_;
        }
        const QString noun = table_.noun;
        session_.dialogs().inform(QString("%1 conversion complete.  %2 out of %3 %4 names replaced.")
                                      .arg(noun)
                                      .arg(lncount_)
                                      .arg(totcount_ - blankIds)
                                      .arg(noun.toLower()));
        if (lost_ > 0) {
            session_.dialogs().warn(QString("%1 of these names were changed at another workstation meanwhile, and "
                                            "were not replaced.  Please check them, and convert again.")
                                        .arg(lost_));
        }
        showLog();
        markCompany();
    }

private:
    void convert(const Record& row, bool firstNameFirst)
    {
        const QString irsname = row[cust::irsname].trimmed();
        const QString fedid = row[cust::fedid];
        Record changed = row;
        if (fedid.count('-') == 1 && isBlank(row[cust::asname])) {
            changed.set(cust::asname, irsname.left(cust::asname.width));
            store(changed, base(row) + QString(52, ' ') + changed[cust::asname]);
        }
        if (fedid.count('-') < 2 || !isBlank(row[cust::fname]) || !isBlank(row[cust::lname])) return;
        const std::optional<PersonName> name = splitIrsName(irsname, firstNameFirst);
        if (!name) return;
        changed.set(cust::fname, name->fname.left(25)).set(cust::lname, withoutCommas(name->lname).left(25));
        if (name->mi) changed.set(cust::mi, name->mi->left(1));
        if (name->suffix) changed.set(cust::suffix, name->suffix->left(4));
        store(changed, base(row) + " " + padRight(changed[cust::fname], 25) + " " + padRight(changed[cust::mi], 1) +
                           "  " + changed[cust::lname].trimmed() + " " + changed[cust::suffix]);
    }

    QString base(const Record& row) const
    {
        return row[cust::comp] + "   " + row[cust::number] + "  " + padRight(row[cust::irsname], table_.nameWidth);
    }

    /// A row that another workstation has changed since it was read keeps that change.
    void store(Record& row, const QString& logLine)
    {
        try {
            Transaction saving{session_.dataDirectory()};
            session_.table(table_.definition).update(row, Conflict::SameRow);
            saving.commit();
            ++lncount_;
            log_ << logLine;
        } catch (const TableError& failure) {
            if (failure.fault() != TableFault::Changed) throw;
            ++lost_;
        }
    }

    void showLog()
    {
        // The log lives only while it is shown, and never in the program directory, which may be read-only.
        const QTemporaryDir folder;
        writeWholeFile(folder.filePath("OCconv.txt"), toCodePage(log_.join("\r\n") + "\r\n"));
        if (lncount_ == 0) return;
        Cursor lines(Schema({printed_line::line, printed_line::pageno}));
        for (const QString& line : log_) lines.append().set(printed_line::line, line.left(140));
        printers_.preview(*reportPages(Report::of(session_.workplace(), "Report7", std::move(lines))));
    }

    void markCompany()
    {
        if (lost_ > 0) return;
        // A vendor run that changed nothing is offered again.
        if (&table_ == &vendors && lncount_ == 0) return;
        session_.update(glmhed::table, comp_ == "ALL" ? Condition() : glmhed::compnum == comp_,
                        [&](Record& heading) { heading.set(table_.flag, true); });
    }

    DataSession& session_;
    Printers& printers_;
    QString comp_;
    const Table& table_;
    QStringList log_;
    int lncount_ = 0;
    int totcount_ = 0;
    int lost_ = 0;
};

}  // namespace

QString parseLastName(const QString& name, bool suffix)
{
    for (const int length : {2, 3, 4}) {
        const QStringList& tokens = length == 2   ? QStringList{"JR", "SR", "MD"}
                                    : length == 3 ? QStringList{"JR.", "SR.", "III", "MD.", "M.D"}
                                                  : QStringList{"M.D."};
        for (const QString& token : tokens) {
            if (!name.endsWith(" " + token, Qt::CaseInsensitive)) continue;
            return suffix ? name.right(length) : name.left(name.size() - length - 1);
        }
    }
    return suffix ? QString() : name;
}

namespace {

/// A name written first name first without what would take the place of a first or last name: a title before it
/// ("Dr. Imogene Falkner") and what follows a comma that is no suffix ("Gideon Marsh, Geologist").
QString withoutTitleAndDescription(const QString& name)
{
    const QStringList parts = name.split(',');
    QStringList kept{parts[0]};
    for (const QString& part : parts.mid(1))
        if (suffixes.contains(part.trimmed(), Qt::CaseInsensitive)) kept << part;
    QStringList words = kept.join(',').split(' ', Qt::SkipEmptyParts);
    static const QStringList titles{"MR", "MR.", "MRS", "MRS.", "MS", "MS.", "MISS", "MISS.", "DR", "DR."};
    if (words.size() > 1 && titles.contains(words[0], Qt::CaseInsensitive)) words.removeFirst();
    return words.join(' ');
}

/// The forms of a business that may end its name, as written without their periods.
const QStringList businessForms{"INC", "LLC",  "LTD",     "CO",          "CORP",         "LP",     "LLP",
                                "PC",  "PLLC", "COMPANY", "CORPORATION", "INCORPORATED", "LIMITED"};

bool isBusinessForm(const QString& text)
{
    return businessForms.contains(QString(text).remove('.').trimmed(), Qt::CaseInsensitive);
}

/// A business's name holds no person's name: it joins two names with "&" or the word "AND", or ends with the form
/// of a business, as its last word or after a comma ("HILL & SONS, INC.", "ACME ROYALTY LLC").
bool isBusinessName(const QString& name)
{
    if (name.contains('&')) return true;
    const QStringList words = QString(name).replace(',', ' ').split(' ', Qt::SkipEmptyParts);
    if (words.contains("AND", Qt::CaseInsensitive)) return true;
    if (!words.isEmpty() && isBusinessForm(words.last())) return true;
    const QStringList parts = name.split(',');
    return std::any_of(parts.begin() + 1, parts.end(), isBusinessForm);
}

/// The person that the words of a name tell, by their number and order.
std::optional<PersonName> splitWords(QString name, bool firstNameFirst)
{
    if (firstNameFirst) name = withoutTitleAndDescription(name);
    const QStringList words = name.split(' ', Qt::SkipEmptyParts);
    if (words.size() == 2 && firstNameFirst) return PersonName{.fname = words[0], .lname = words[1]};
    if (words.size() == 2) return PersonName{.fname = words[1], .lname = withoutCommas(words[0])};
    if (words.size() == 3 && firstNameFirst) {
        if (!endsWithSuffix(name)) return PersonName{words[0], initialOf(words[1]), words[2], std::nullopt};
        const QString end = words[1] + " " + words[2];
        return PersonName{
            .fname = words[0], .lname = withoutCommas(parseLastName(end, false)), .suffix = parseLastName(end, true)};
    }
    if (words.size() == 4 && firstNameFirst) {
        if (!endsWithSuffix(name)) return std::nullopt;
        const QString end = words[2] + " " + words[3];
        return PersonName{words[0], initialOf(words[1]), withoutCommas(parseLastName(end, false)),
                          parseLastName(end, true)};
    }
    if (words.size() != 3 && words.size() != 4) return std::nullopt;
    const std::optional<QString> suffix = takeSuffix(name);
    if (!suffix && words.size() == 4) return std::nullopt;
    if (!suffix) return PersonName{words[1], initialOf(words[2]), withoutCommas(words[0]), std::nullopt};
    // The comma that set the suffix apart ("SMITH, JOHN, JR.") is no part of the first name.
    const QString last = withoutCommas(name.section(' ', 0, 0));
    if (words.size() == 3)
        return PersonName{.fname = withoutCommas(name.section(' ', 1)), .lname = last, .suffix = suffix};
    return PersonName{withoutCommas(name.section(' ', 1, 1)), initialOf(name.section(' ', 2)), last, suffix};
}

}  // namespace

std::optional<PersonName> splitIrsName(const QString& irsname, bool firstNameFirst)
{
    const QString name = irsname.simplified();
    if (isBusinessName(name)) return std::nullopt;
    std::optional<PersonName> person = splitWords(name, firstNameFirst);
    // A middle initial is a letter: "JOHN 3 SMITH" is no person's name that can be told apart.
    if (person && person->mi && (person->mi->isEmpty() || !person->mi->front().isLetter())) return std::nullopt;
    return person;
}

void efilenamechg(DataSession& session, Printers& printers, const QString& comp, const QString& tables)
{
    if (tables.contains("CUST")) Conversion(session, printers, comp, owners).run();
    if (tables.contains("VENDOR")) Conversion(session, printers, comp, vendors).run();
}

}  // namespace talvo
