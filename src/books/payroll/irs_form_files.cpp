/*
 * Lists the saved payroll form files of the books, finds and writes the files behind a form, and
 * deletes saved ones. A listing starts with a row for each company's current period, then reads
 * company, period and PDF name out of each matching file, or out of the file name alone for "eft_"
 * files. `FormFolders` takes blanks from the program folder and writes to the data folder, or to a
 * temporary one when the books may only be read. Listing and deleting work on the data folder
 * alone, so forms in the temporary folder never appear there.
 */
#include "books/payroll/federal_form_files.h"

#include "base/error.h"
#include "base/paths.h"
#include "catalogue/glmhed.h"
#include "data/session.h"
#include "data/table_access.h"
#include "output/whole_file.h"
#include "xbase/files/opener.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

namespace talvo {
namespace {

struct ListKind {
    QString pattern;
    bool quarterly;
    QString current;
};

// `pattern` selects the list's files in the data folder, `quarterly` adds the quarter to the
// period shown, and `current` is the period of rows that stand for no file. The "eft_" list gets
// no such rows, so its `current` stays empty.
ListKind kindOf(FormList list)
{
    switch (list) {
    case FormList::Form941: return {"F941_*.xfdf", true, "Current Qtr"};
    case FormList::ScheduleB: return {"F941b_*.xfdf", true, "Current Qtr"};
    case FormList::Form940: return {"F940_*.xfdf", false, "Current Year"};
    case FormList::Eftps: return {"eft_*.eft", false, {}};
    }
    return {};
}

/// The text after `marker` up to "-->".
QString commentValue(const QString& line, const QString& marker)
{
    // The line must hold `marker`, which callers test first. In "<!--COMP=01-->" the marker is 9
    // long and "-->" stands at 11, so two characters from 9 give "01". Without "-->" the rest of
    // the line is taken.
    const qsizetype at = line.indexOf(marker);
    const qsizetype end = line.indexOf("-->", at);
    return end < 0 ? line.mid(at + marker.size()) : line.mid(at + marker.size(), end - at - marker.size());
}

/// The text between the first ">" and the next "</".
QString valueOf(const QString& line)
{
    // "<value>2021</value>" gives "2021". A line lacking either mark, including the empty one
    // passed after the last line, gives an empty string.
    const qsizetype start = line.indexOf('>');
    const qsizetype end = line.indexOf("</", start);
    return start < 0 || end < 0 ? QString() : line.mid(start + 1, end - start - 1);
}

QString olderQuarter(const QString& value)
{
    // The numbers run one behind the quarters: a bare "YES" is the first and "YES3" the fourth.
    // Any other value gives an empty quarter.
    const QString upper = value.trimmed().toUpper();
    if (upper == "YES") return "Qtr 1";
    if (upper == "YES1") return "Qtr 2";
    if (upper == "YES2") return "Qtr 3";
    if (upper == "YES3") return "Qtr 4";
    return {};
}

/// Company, year, quarter and copy, read from the markers of a saved data file.
FormFileRow readMarkers(const QStringList& lines, FormList list)
{
    static const QRegularExpression href(R"re(<(?:f|pdf)\b[^>]*\bhref="([^"]*)")re");
    static const QRegularExpression yearDigit(R"re(<field name="f1_01[1-4]_0_\[0\]">)re");
    FormFileRow row;
    QString year, quarter;
    QString digits;
    // One pass in which a later marker overrides an earlier one for the same item. A field's value
    // is expected on the line below its tag, hence `next`.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const QString next = i + 1 < lines.size() ? lines[i + 1] : QString();
        if (line.contains("<!--COMP=")) row.company = commentValue(line, "<!--COMP=");
        if (line.contains("<!--YEAR=")) year = commentValue(line, "<!--YEAR=");
        if (list != FormList::Form940 && line.contains("<!--QUARTER=")) quarter = commentValue(line, "<!--QUARTER=");
        if (const QRegularExpressionMatch found = href.match(line); found.hasMatch()) {
            row.pdfFile = found.captured(1);
            // Dropping the leading "./" leaves a bare name, the form in which `deleteFormFile`
            // compares copies between rows and joins them to the folder.
            if (row.pdfFile.startsWith("./")) row.pdfFile = row.pdfFile.mid(2);
        }
        if (list != FormList::Form940 && line.contains(R"(<field name="c1-1">)")) quarter = olderQuarter(valueOf(next));
        if (list == FormList::Form941 && line.contains(R"(<field name="f2-28">)")) year = valueOf(next);
        if (list == FormList::ScheduleB) {
            // These fields hold one digit of the year each; the digits are gathered in file order
            // and judged after the loop.
            if (yearDigit.match(line).hasMatch()) digits += valueOf(next);
            if (line.contains(R"(<field name="f1-10a)")) {
                year.clear();
                // Here too the year is spread over several fields, each taking three lines with
                // its value on the second. The walk steps from tag to tag and ends at the first
                // line that is not such a field.
                for (qsizetype j = i; j < lines.size() && lines[j].contains(R"(<field name="f1-10)"); j += 3)
                    if (j + 1 < lines.size()) year += valueOf(lines[j + 1]);
            }
            static const QRegularExpression box(R"re(<field name="c1_1_0_\[[0-3]\]">)re");
            if (box.match(line).hasMatch()) {
                const QString value = valueOf(next);
                // "Report" is six characters long, so a value "Report2" would give "Qtr 2". Boxes
                // with other values leave the quarter alone.
                if (value.startsWith("Report")) quarter = "Qtr " + value.mid(6);
            }
        }
    }
    // Only a full set of four digits replaces a year found otherwise; a partly filled one is
    // ignored.
    if (digits.size() == 4) year = digits;
    // A quarterly list shows "2021 (Qtr 2)", a yearly one "2021".
    row.period = kindOf(list).quarterly ? year + " (" + quarter + ")" : year;
    return row;
}

/// The folder of this process's own for the forms of one who may only read the books: made as first needed, where
/// the system keeps temporary files, for this user alone to read and write, and removed as the program ends.
QString ownFormsFolder()
{
    static std::unique_ptr<QTemporaryDir> folder;
    // `isValid` tells only whether the folder could be made, so its presence on disk is tested as
    // well. If it was removed meanwhile, a new one with another path takes its place, and paths
    // handed out earlier no longer lead anywhere.
    if (!folder || !folder->isValid() || !QFileInfo(folder->path()).isDir()) {
        folder = std::make_unique<QTemporaryDir>(QDir(QDir::tempPath()).filePath("talvo-forms-XXXXXX"));
        if (!folder->isValid())
            throw Error("These books may only be read, so the form is written to a folder of your own, and none "
                        "could be made in " +
                        QDir::tempPath() + ": " + folder->errorString());
    }
    return folder->path();
}

// Reading ends at the first blank line, so markers below one are not seen. Trimming also removes
// the line ends, whichever kind the file uses.
QStringList linesUntilBlank(QFile& file)
{
    QStringList lines;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty()) break;
        lines << line;
    }
    return lines;
}

}  // namespace

// Whether the books may only be read is settled here once; later calls rely on `apart_`.
FormFolders::FormFolders(DataSession& session)
    : data_(session.dataDirectory().path()), program_(session.workplace().cProgramDirectory),
      apart_(session.dataDirectory().mayOnlyRead())
{
}

QString FormFolders::writtenFolder() const
{
    return apart_ ? ownFormsFolder() : data_;
}

bool FormFolders::hasBlank(const QString& blank) const
{
    return existsIn(program_, blank);
}

bool FormFolders::isInUse(const QString& copy) const
{
    // Only a plain file of its own can be held open by a viewer; whatever else lies at the name is replaced.
    const QFileInfo at(writtenPath(copy));
    QFile file(at.filePath());
    // `isFile` must come before the open, since opening for reading and writing would create a
    // missing file. Nothing is truncated, and the file closes again on return. Any failure to open
    // counts as in use, a lack of write permission too.
    return at.isFile() && !at.isSymLink() && !file.open(QIODevice::ReadWrite);
}

// This stays in the data folder even when written files go elsewhere; `writtenPath` is the one to
// use for a file that `writeData` or `copyBlank` made.
QString FormFolders::dataPath(const QString& name) const
{
    return pathIn(data_, name);
}

QString FormFolders::writtenPath(const QString& name) const
{
    return pathIn(writtenFolder(), name);
}

void FormFolders::writeData(const QString& name, const QByteArray& text) const
{
    writeWholeFile(writtenPath(name), text);
}

void FormFolders::copyBlank(const QString& blank, const QString& copy, bool keep) const
{
    const QString target = writtenPath(copy);
    const QFileInfo at(target);
    // With `keep`, an existing plain file is left with whatever was filled in. A link at that name
    // is replaced even then.
    if (keep && at.isFile() && !at.isSymLink()) return;
    QByteArray bytes;
    try {
        // A blank is read whole into memory, with 256 MiB (256 shifted left by 20 bits) passed as
        // the limit.
        bytes = readPlainFile(pathIn(program_, blank), qint64(256) << 20);
    } catch (const Error& failure) {
        throw Error("The blank form " + blank + " could not be copied to " + target + ": " + failure.message());
    }
    try {
        // Put in the place of the copy, and never written through a link laid at its name.
        writeWholeFile(target, bytes);
    } catch (const Error&) {
        throw Error("The copy " + target + " of the blank form could not be replaced. Close it, and try again.");
    }
}

std::vector<FormFileRow> formFiles(DataSession& session, FormList list,
                                   const std::function<bool(const QString& name)>& couldNotOpen)
{
    const ListKind kind = kindOf(list);
    std::vector<FormFileRow> rows;
    // These rows carry no `dataFile`, which tells them apart from rows of saved files. Company
    // "00" is left out.
    if (list != FormList::Eftps)
        for (const Record& company : session.select(glmhed::table, glmhed::compnum != "00", {glmhed::compnum}))
            rows.push_back({.company = company[glmhed::compnum], .period = kind.current});

    const QDir folder(session.dataDirectory().path());
    bool tell = true;
    for (const QString& name : folder.entryList({kind.pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        if (list == FormList::Eftps) {
            // The fields sit at fixed places in the name: "eft_01_04152021.eft" gives company "01"
            // and period "04/15/2021". A shorter name yields shorter or empty parts, not an error.
            rows.push_back({.company = name.mid(4, 2),
                            .period = name.mid(7, 2) + '/' + name.mid(9, 2) + '/' + name.mid(11, 4),
                            .dataFile = name});
            continue;
        }
        // "F941_" also begins "F941b_" names on a folder that ignores case.
        if (list == FormList::Form941 && name.startsWith("F941b_", Qt::CaseInsensitive)) continue;
        std::unique_ptr<QFile> file;
        try {
            file = openBooksFile(folder.filePath(name), qint64(16) << 20);
        } catch (const FileRefused&) {
            // Once the callback returns false it is not asked again, and further refused files are
            // skipped silently. Errors other than `FileRefused` end the listing.
            if (tell) tell = couldNotOpen(name);
            continue;
        }
        FormFileRow row = readMarkers(linesUntilBlank(*file), list);
        row.dataFile = name;
        rows.push_back(row);
    }
    return rows;
}

void deleteFormFile(DataSession& session, const std::vector<FormFileRow>& rows, int index)
{
    refuseIfOnlyRead(session.dataDirectory());
    // An index outside the list throws, a negative one too, because it turns into a huge unsigned
    // number.
    const FormFileRow& row = rows.at(index);
    const QString folder = session.dataDirectory().path();
    if (!isPlainFileName(row.dataFile)) return;
    const QString data = pathIn(folder, row.dataFile);
    // A data file already gone is no error, and the work goes on to its PDF copy.
    if (QFile::exists(data) && !QFile::remove(data)) throw Error("The file " + data + " could not be deleted.");
    const QString& copy = row.pdfFile;
    // The copy is named inside a file that anybody may have written: nothing but a plain name of a PDF copy here.
    if (copy.isEmpty() || !isPlainFileName(copy) || !copy.endsWith(".pdf", Qt::CaseInsensitive)) return;
    // A copy that another row also names, in whatever case, is kept for that row. Only the rows
    // passed in are compared, so they should be the full list.
    for (int other = 0; other < static_cast<int>(rows.size()); ++other)
        if (other != index && rows[other].pdfFile.compare(copy, Qt::CaseInsensitive) == 0) return;
    // The result is not looked at: the data file is gone by now, and a copy that cannot be removed
    // simply stays.
    QFile::remove(pathIn(folder, copy));
}

}  // namespace talvo
