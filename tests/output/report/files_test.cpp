/*
 * Writes reports to files and reads them back: layouts found in a program folder, spreadsheets,
 * plain text, PDFs and saved archives. The tests fill the rows and variables of the ReportTest
 * fixture, export into its temporary folder, then judge the result with a separate reader such as
 * openpyxl, unzip or the PDF helpers. The expected texts follow from the posted rows and the
 * layout together, so a change to the shared listing layout changes several of them.
 */
#include "report_test.h"

#include "base/progress.h"
#include "output/report/layout.h"
#include "output/report/layout_file.h"
#include "output/report/saved_report.h"
#include "output/whole_file.h"
#include "outside/zippy.h"
#include "support/files.h"
#include "support/programs.h"

#include <QRegularExpression>

namespace talvo {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(Layouts, EveryOneThatWeShipIsSound)
{
    // The program folder is empty, so a layout of an installation cannot take the place of the one
    // shipped.
    const QTemporaryDir program;
    const QStringList names = QDir(sourcePath("reports")).entryList(QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names)
        EXPECT_NO_THROW(banded::Layout{readLayout(program.path(), name)}) << name.toStdString();
}

TEST_F(ReportTest, TheExamplesInTheDocumentationPrint)
{
    std::vector<Field> more{{"gltranamt", FieldType::Numeric, 15, 2}, {"glbal", FieldType::Numeric, 15, 2}};
    for (const QString& name : QString("docnum lease uname reference name gldesc add1 add2 city st zip").split(' '))
        more.emplace_back(name, FieldType::Character, 20);
    more.emplace_back("gltype", FieldType::Integer, 4);
    rows.widen(more);
    // The posted amount is 0, so the 1,234.00 looked for below has to come from the added columns
    // that the examples use.
    post("", "", 0).setValue("gltranamt", 1234).setValue("glbal", 1234).setValue("gltype", 2);
    variables.set("DueDate", QDate(2021, 8, 1));

    const QRegularExpression example("```json(.*?)```", QRegularExpression::DotMatchesEverythingOption);
    int examples = 0;
    for (const auto& match : example.globalMatch(QString(fileContent(sourcePath("docs/reports.md"))))) {
        EXPECT_THAT(pdfText(pdfOf(match.captured(1).toUtf8())).toStdString(), HasSubstr("1,234.00"));
        ++examples;
    }
    // Without this, a changed code fence in the document would match nothing and the test would
    // still pass.
    EXPECT_GT(examples, 0);
}

TEST_F(ReportTest, AnInstallationsLayoutsComeFirstAndAMarginStays)
{
    const QString program = folder.path();
    QDir(program).mkdir("REPORTS");
    writeWholeFile(program + "/REPORTS/Register.frx", listing);
    // Twin and register are found although the case of the file names differs. A null drops a
    // column or a group line, and the list under desc adds the Who column after Description.
    writeWholeFile(program + "/REPORTS/twin.FRX", R"({"extends": "register", "title": "Twin", "total": false,
        "columns": {"trandt": null, "desc": [{"value": "vendor", "head": "Who"}], "amount": {"head": "Net"}},
        "groups": {"vendor": {"head": null, "total": null}}})");
    post("Acme", "Rods", 5);
    Report twin = report(listing);
    twin.layout = readLayout(program, "Twin");
    EXPECT_THAT(pdfLines(pdfOf(twin)).mid(3), ElementsAre("Description Who Net Balance", "Rods Acme 5.00 5.00"));

    setLayoutMargin(program, "Twin.frx", 2);
    setLayoutMargin(program, "Twin.frx", 1.25_d);
    twin.layout = readLayout(program, "Twin");
    // 1.25 inches of 72 points are 90. The earlier 2 would give 144, so the second call replaces
    // the first.
    EXPECT_NEAR(pdfWord(pdfWords(pdfOf(twin)), "Rods").box.left(), 90, 0.2);

    // REPORTS/Register.frx still holds a sound layout, so the refusal shows that the copy in
    // _Reports is read first.
    writeWholeFile(program + "/_Reports/Register.frx", "\x30\x15\x07\x0f a table");
    EXPECT_THAT(refusal([&] { readLayout(program, "Register"); }), HasSubstr("another program's format"));
    writeWholeFile(program + "/_Reports/Register.frx", "{\n\"title\" 1}");
    EXPECT_THAT(refusal([&] { readLayout(program, "Register"); }), HasSubstr("in line 2"));
    // That file exists, but a name that climbs out of the folder is not followed.
    EXPECT_THAT(refusal([&] { readLayout(program, "../REPORTS/Register.frx"); }), HasSubstr("was not found"));
}

TEST_F(ReportTest, ASpreadsheetHoldsNumbersAndDatesAndNoFormulas)
{
    post("00010", "=1+1", -1200.50_d);
    exportSpreadsheet(report(listing), folder.filePath("r.xlsx"));
    // openpyxl tells the type of a cell: s is text, n a number, d a date, and a formula would be
    // f. Values are cut to ten characters, which is why Description ends at Descriptio.
    const QString read = outputOf("/usr/bin/python3", {"-c", R"(
import sys, openpyxl
for row in openpyxl.load_workbook(sys.argv[1]).active.iter_rows(min_row=6):
    print('|'.join(c.data_type + ':' + str(c.value)[:10] for c in row if c.value is not None)))",
                                                       folder.filePath("r.xlsx")});
    EXPECT_THAT(read.trimmed().split('\n'), ElementsAre("s:Descriptio|s:Date|s:Amount|s:Balance", "s:00010 (1)",
                                                        "s:=1+1|d:2021-03-05|n:-1200.5|n:-1200.5",
                                                        "s:Total 0001|n:-1200.5", "s:Report tot|n:-1200.5"));
}

TEST_F(ReportTest, PlainTextHas132ColumnsWithItsAmountsInLine)
{
    for (int n = 0; n < 70; ++n) post("Acme", "Pumping", n * 1111);
    exportText(report(listing), folder.filePath("r.txt"));
    const QString text = fileContent(folder.filePath("r.txt"));
    EXPECT_EQ(text.count('\f'), 1);
    const QStringList items = text.split("\r\n").filter("Pumping");
    ASSERT_EQ(items.size(), 70);
    for (const QString& line : items) EXPECT_EQ(line.size(), 132) << line.toStdString();
    // The amounts are 1111 times 0 to 69, and 1111 * 2415 is 2,683,065.
    EXPECT_THAT(text.simplified().toStdString(), testing::EndsWith("Report total 2,683,065.00"));
}

TEST_F(ReportTest, AFailedOrStoppedExportLeavesTheEarlierFile)
{
    struct Escape : SilentProgress {
        void progBar(qint64, qint64, const QString&, const QString&) override { throw Halted(); }
    } escape;
    post("Acme", "Rods", 5);
    const auto text = [](const Report& report, const QString& path, Progress* progress) {
        exportText(report, path, TextPitch::Wide, progress);
    };
    const QString path = folder.filePath("earlier");
    writeWholeFile(path, "earlier");
    // The plus turns the lambda into a plain function pointer, the type the other two decay to, so
    // that one list can hold the three.
    for (const auto write : {exportPdf, exportSpreadsheet, +text}) {
        EXPECT_THROW(write(report(listing), path, &escape), Halted);
        EXPECT_THROW(write(report(listing), folder.filePath("no/folder"), nullptr), Error);
    }
    EXPECT_EQ(fileContent(path), "earlier");
    // A part-written file left beside the old one would show here.
    EXPECT_THAT(QDir(folder.path()).entryList(QDir::Files), ElementsAre("earlier"));
}

TEST_F(ReportTest, ASavedReportPrintsAgainAsItFirstDid)
{
    SilentProgress progress;
    const QString archive = folder.filePath("March.rpz");
    const auto extensions = [&] {
        QStringList all = outputOf("unzip", {"-Z1", archive}).toLower().split('\n', Qt::SkipEmptyParts);
        for (QString& name : all) name = name.right(3);
        return all;
    };
    post("Acme", "Rods", 5);
    saveReport(report(listing), "Register.frx", archive, progress);
    EXPECT_THAT(extensions(), testing::UnorderedElementsAre("frx", "frt", "dbf", "mgr"));
    EXPECT_NE(loadSavedReport(archive, progress).variables.find("dummy"), nullptr);

    // The name is longer than the ten characters of a DBF field name, and the text below, at 400
    // characters, is longer than the 254 of a character field, so a plain DBF could hold neither
    // whole.
    rows.widen({{"a_long_column_name", FieldType::Numeric}});
    post("Bolt", QString("long ").repeated(80), 7).setValue("a_long_column_name", 1500);
    variables.set("Year", 2021).set("InterestRate", 0.0625_d).set("From", QDate(2021, 1, 2)).set("Flag", true);
    variables.set("Comment", QString("say \"so\" ").repeated(40));
    Report first = report(R"({"title": "{year} {interestrate} {from} {flag}", "after": ["{comment}"],
                              "columns": [{"value": "desc"}, {"value": "a_long_column_name"}]})");
    first.company = "Chosen Co";
    saveReport(first, "Other", archive, progress);
    const QStringList printed = pdfLines(pdfOf(first));
    EXPECT_EQ(printed[1], "2021 0.0625 01/02/2021 Yes Page 1");
    EXPECT_EQ(pdfLines(pdfOf(loadSavedReport(archive, progress))), printed);

    writeWholeFile(folder.filePath("only.frx"), listing);
    // The zip replaces the archive. Had it added to it, the dbf saved before would still be found.
    Zippy(progress).zip({folder.filePath("only.frx")}, archive);
    EXPECT_THAT(refusal([&] { loadSavedReport(archive, progress); }), HasSubstr("it has no .dbf file"));
}

}  // namespace
}  // namespace talvo
