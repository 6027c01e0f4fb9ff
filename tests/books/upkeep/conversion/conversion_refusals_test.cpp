/*
 * Runs the conversion of earlier books in situations where it must refuse, stop midway or work
 * around links and files of the user's, then checks both the words of the failure and what is left
 * on disk. Tests either call convert(), which converts into target(), or build a Conversion and
 * pass run() the source, the destination and sometimes a callback that disturbs the disk in the
 * middle of the run. They share the fixture's session, earlier books and queue of dialog answers.
 * Answers are therefore queued before a run, and tables are closed where files are compared or
 * another run follows.
 */
#include "conversion_test.h"

#include "catalogue/tran.h"
#include "support/files.h"
#include "support/full_disk.h"

#include <atomic>
#include <sys/stat.h>
#include <thread>

namespace talvo {
namespace {

using testing::IsEmpty;

TEST_F(ConversionTest, RefusesBooksConvertedOrBegunAndChangesNothing)
{
    earlier.add("GLMHED", {{"compnum", "01"}, {"fiscalyear", "12/31/2021"}});
    earlier.add("INSTALL", {});
    // The converted folder is the input of the next step, so a failure here ends the test rather
    // than letting the refusal below pass for another reason.
    ASSERT_TRUE(convert()) << failure.toStdString();

    // The converted books are not converted again.
    Conversion again(session);
    // The destination is a new path, so the refusal can come only from the state of the source,
    // and the check below shows that no folder was made for it.
    EXPECT_FALSE(again.run(target(), programPath() + "/Again"));
    EXPECT_THAT(again.failure().toStdString(), testing::HasSubstr("converted already"));
    EXPECT_FALSE(QFileInfo::exists(programPath() + "/Again"));

    // Books whose bank register was converted by a run that was cut short.
    EarlierBooks begun(programPath() + "/Begun");
    {
        // The inner block destroys the table before the folder is listed and converted, so the
        // exclusive opening does not reach into the run.
        Table bank = Directory(begun.path()).open("BANK.DBF", Access::Exclusive);
        // The added b_id column alone makes the bank register look converted while the other
        // tables keep their earlier form; that mixture is what the run must recognise.
        bank.restructure(bank.schema().with({Field("b_id", FieldType::Integer, 4)}));
    }
    // Taken after the restructuring, so that a difference later on can stem only from the refused
    // run.
    const auto before = contentsOf(begun.path());
    // Source and destination are the same folder: this is a conversion in place, where a late
    // refusal would already have altered the books.
    EXPECT_FALSE(again.run(begun.path(), begun.path()));
    EXPECT_THAT(again.failure().toStdString(), testing::HasSubstr("begun and not finished"));
    EXPECT_EQ(contentsOf(begun.path()), before);
}

/// A bank row of the earlier edition: a deposit of 5,000.00 on New Year's Day.
std::map<QString, QString> earlierDeposit()
{
    // Values are given as text, with dates as month/day/year. The row is sound as it stands, so a
    // test that alters one column knows which column caused a refusal.
    return {{"glnum", "1010001"}, {"reference", "C100"}, {"trandt", "01/01/2021"},
            {"cd", "D"},          {"typ", "C"},          {"gltranamt", "5000.00"}};
}

TEST_F(ConversionTest, RefusesAPostingOrBankRowOfNoSideOrADamagedDateNamingItsRowAndLeavesNoTarget)
{
    // One case: the table without its .DBF ending, the column in lower case, and the text that
    // lies in the field and must be quoted back in the failure.
    struct Damage {
        const char* table;
        const char* column;
        const char* stored;
    };
    // Numbers the source and destination folders, so that no case sees what an earlier one left:
    // the first uses Damaged1 and Refused1.
    int run = 0;
    // The dates fail in different ways: 13/45/2021 has no such month, 02/30/2021 no such day, and
    // 02/29/2021 is wrong because 2021 is not a leap year. In 1O0 and 2O21 a letter O stands in
    // place of a zero.
    for (const auto& [table, column, stored] :
         {Damage{"TRAN", "cd", "X"}, Damage{"TRAN", "trandt", "13/45/2021"}, Damage{"YTDTRAN", "trandt", "0x/zz/2O21"},
          Damage{"TRAN", "proddt", "02/30/2021"}, Damage{"BANK", "cd", "X"}, Damage{"BANK", "cd", ""},
          Damage{"BANK", "trandt", "zz/zz/zzzz"}, Damage{"BANK", "trandt", "02/29/2021"},
          Damage{"BANK", "gltranamt", "5,000.00"}, Damage{"BANK", "gltranamt", "zz"},
          Damage{"TRAN", "gltranamt", "1O0"}, Damage{"TRAN", "doctype", "Q"}}) {
        // The std::string in the middle makes the whole expression a string; two plain character
        // pointers could not be added.
        SCOPED_TRACE(table + std::string(" ") + column + " " + stored);
        EarlierBooks books(programPath() + "/Damaged" + QString::number(++run));
        books.add("GLMHED", {{"compnum", "01"}, {"fiscalyear", "12/31/2021"}});
        books.add("INSTALL", {});
        // A sound ledger row, used for TRAN and YTDTRAN; the bank register has other columns and
        // gets the deposit instead.
        std::map<QString, QString> opening{{"glnum", "1110001"},     {"typ", "G"},     {"docnum", "OPEN"},
                                           {"trandt", "01/01/2021"}, {"doctype", "3"}, {"cd", "D"},
                                           {"gltranamt", "5000.00"}};
        // Compared as std::string, since == between two character pointers would compare addresses
        // and not the text.
        if (table == std::string("BANK")) opening = earlierDeposit();
        // Row 1 is always sound, so a failure that names row 2 proves that rows are really counted
        // and the right one is found.
        books.add(table, opening);
        // A column of numbers holds what damage left in it.
        if (QString(column) == "gltranamt" || QString(column) == "doctype") {
            // A numeric column is damaged in two steps: a second sound row is added first, then
            // the stored text of its field is overwritten in place.
            books.add(table, opening);
            books.overwrite(table, 2, column, stored);
        } else {
            opening[column] = stored;
            books.add(table, opening);
        }
        const QString into = programPath() + "/Refused" + QString::number(run);
        Conversion conversion(session);
        EXPECT_FALSE(conversion.run(books.path(), into));
        const std::string failure = conversion.failure().toStdString();
        // For the first case this expects TRAN.DBF' is damaged: row 2, then "X" in quotes and
        // column CD. For the empty bank side the quoted text is just a pair of quotes.
        EXPECT_THAT(failure, testing::HasSubstr(QString("%1.DBF' is damaged: row 2").arg(table).toStdString()));
        EXPECT_THAT(failure, testing::HasSubstr(QString("\"%1\"").arg(stored).toStdString()));
        EXPECT_THAT(failure, testing::HasSubstr("column " + QString(column).toUpper().toStdString()));
        EXPECT_THAT(failure, testing::HasSubstr(books.path().toStdString()));
        EXPECT_FALSE(QFileInfo::exists(into));
        // The work folder beside the destination has to go as well, or a refused run would leave
        // half-made books on the disk.
        EXPECT_FALSE(QFileInfo::exists(Conversion::workFolderFor(into)));
    }

    // A blank date stays blank, also as the earlier edition wrote an empty one, and a row that moves nothing needs
    // no side; a deleted row counts nowhere.
    earlier.add("GLMHED", {{"compnum", "01"}, {"fiscalyear", "12/31/2021"}});
    earlier.add("INSTALL", {});
    // The rows test, in order: an empty date, a date of blanks and slashes, a zero amount without
    // a side, and a row with a bad date and a bad side that is marked deleted. Only the mark on
    // the last one keeps it from stopping the conversion.
    for (const auto& [date, side, amount, deleted] :
         {std::tuple{"", "D", "5.00", false}, std::tuple{"  /  /    ", "C", "5.00", false},
          std::tuple{"04/15/2021", "", "0.00", false}, std::tuple{"13/45/2021", "X", "1.00", true}})
        earlier.add("TRAN",
                    {{"glnum", "1110001"},
                     {"typ", "G"},
                     {"docnum", "J1"},
                     {"trandt", date},
                     {"doctype", "3"},
                     {"cd", side},
                     {"gltranamt", amount}},
                    deleted);
    // The same four cases for the bank register, with the sides of the first two exchanged.
    for (const auto& [date, side, amount, deleted] :
         {std::tuple{"", "C", "5.00", false}, std::tuple{"  /  /    ", "D", "5.00", false},
          std::tuple{"04/15/2021", "", "0.00", false}, std::tuple{"zz/zz/zzzz", "X", "1.00", true}}) {
        std::map<QString, QString> row = earlierDeposit();
        row["trandt"] = date;
        row["cd"] = side;
        row["gltranamt"] = amount;
        earlier.add("BANK", row, deleted);
    }
    ASSERT_TRUE(convert()) << failure.toStdString();
    // The ledger and the bank register share the column of the date.
    for (const char* table : {"TRAN.DBF", "BANK.DBF"}) {
        SCOPED_TRACE(table);
        const auto rows = rowsOf(table);
        // Four rows, not three: the deleted row is carried over and keeps its mark, so row numbers
        // stay the same.
        ASSERT_EQ(rows.size(), 4U);
        // Both ways of writing an empty date arrive as an invalid QDate, while the third row
        // proves that a real date is still read from the same column.
        EXPECT_FALSE(rows[0][tran::trandt].isValid());
        EXPECT_FALSE(rows[1][tran::trandt].isValid());
        EXPECT_EQ(rows[2][tran::trandt], QDate(2021, 4, 15));
        EXPECT_TRUE(rows[3].isDeleted());
    }
}

TEST_F(ConversionTest, NeverRemovesWhatALinkLeadsTo)
{
    earlier.add("GLMHED", {{"compnum", "01"}, {"fiscalyear", "12/31/2021"}});
    earlier.add("INSTALL", {});
    addPostedInvoice("01", "1001", "500.00");
    // Makes a folder with one file directly in it and one a level deeper, so that a removal that
    // follows a link is noticed at either depth.
    const auto outsideFolder = [&](const QString& name) {
        const QString folder = programPath() + "/" + name;
        QDir().mkpath(folder + "/scans");
        for (const QString& file : {folder + "/notes.txt", folder + "/scans/lease.pdf"}) {
            QFile made(file);
            made.open(QIODevice::WriteOnly);
            made.write("kept");
        }
        return folder;
    };
    const auto kept = [](const QString& folder) {
        return QFileInfo::exists(folder + "/notes.txt") && QFileInfo::exists(folder + "/scans/lease.pdf");
    };

    // A work folder that is a link is refused, and the folder it leads to keeps its files.
    const QString elsewhere = outsideFolder("Elsewhere");
    // QFile::link takes the existing folder first and the name of the new link second, so the link
    // lies where the conversion wants its work folder.
    ASSERT_TRUE(QFile::link(elsewhere, Conversion::workFolderFor(target())));
    EXPECT_FALSE(convert());
    EXPECT_THAT(failure.toStdString(), testing::HasSubstr("is a link"));
    EXPECT_TRUE(kept(elsewhere));
    EXPECT_FALSE(QFileInfo::exists(target()));
    // Removes the link itself and not the folder behind it, which frees the name of the work
    // folder for the next run.
    QFile::remove(Conversion::workFolderFor(target()));

    // A target that is a link (a share linked in) gets the books through the link, which stays, and the folder it
    // leads to keeps what the books do not replace; no work folder is left beside either.
    const QString share = outsideFolder("Share");
    ASSERT_TRUE(QFile::link(share, target()));
    ASSERT_TRUE(convert()) << failure.toStdString();
    EXPECT_TRUE(QFileInfo(target()).isSymLink());
    EXPECT_TRUE(kept(share));
    // Opened by the real path of the folder, not through the link: the tran_id column shows that
    // converted books arrived there.
    EXPECT_TRUE(Directory(share).open("TRAN.DBF").schema().find(tran::tran_id));
    // A work folder could be left beside the link or beside the folder it leads to, and the
    // replaced folder under its own ending, so the three names are checked.
    for (const QString& left : {target() + "-converting", share + "-converting", share + ".talvo-replaced"})
        EXPECT_FALSE(QFileInfo::exists(left)) << left.toStdString();

    // Earlier books that lie behind a link are converted where they are, through it.
    const QString linkedBooks = programPath() + "/LinkedBooks";
    // The earlier books are made in a folder that already holds the user's files, so an in-place
    // conversion through the link has something to lose.
    EarlierBooks behind(outsideFolder("Behind"));
    behind.add("GLMHED", {{"compnum", "01"}, {"fiscalyear", "12/31/2021"}});
    behind.add("INSTALL", {});
    ASSERT_TRUE(QFile::link(behind.path(), linkedBooks));
    Conversion inPlace(session);
    dialogs.willAnswer({Answer::No});
    // The link is given as both source and destination. Afterwards it must still be a link, with
    // the converted tables in the folder behind it.
    ASSERT_TRUE(inPlace.run(linkedBooks, linkedBooks)) << inPlace.failure().toStdString();
    EXPECT_TRUE(QFileInfo(linkedBooks).isSymLink());
    EXPECT_TRUE(kept(behind.path()));
    EXPECT_TRUE(Directory(behind.path()).open("TRAN.DBF").schema().find(tran::tran_id));
}

/// The files of the folder itself, not of the folders in it.
std::map<QString, QByteArray> filesOf(const QString& folder)
{
    std::map<QString, QByteArray> files;
    // Hidden and System entries are listed too; on Unix the latter include broken links and pipes,
    // so such leftovers show up in a comparison.
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        files[file.fileName()] = fileContent(file.filePath());
    return files;
}

// The conversion's marks are its own only where it laid them: a file at a mark's name that the user keeps, or that
// another laid, neither makes a folder pass for the conversion's to remove or finish, nor keeps the books from
// opening.
TEST_F(ConversionTest, AFileAtTheNameOfAMarkOfTheConversionsThatItDidNotLayIsNoMarkOfItsOwn)
{
    earlier.add("GLMHED", {{"compnum", "01"}, {"fiscalyear", "12/31/2021"}});
    earlier.add("INSTALL", {});
    const auto lay = [](const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // An ASSERT in a lambda leaves just the lambda, not the test; a file that could not be
        // made shows as a failure while the test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // Each call uses a new Conversion, so nothing is remembered from the run before. The failure
    // is copied to the fixture for the checks, and the tables are closed before files are read or
    // the next run starts.
    const auto into = [&](const QString& folder) {
        dialogs.willAnswer({Answer::No});
        Conversion conversion(session);
        const bool done = conversion.run(earlier.path(), folder);
        failure = conversion.failure();
        session.closeTables();
        return done;
    };

    // A folder of the user's at the work folder's name, with a file named like the mark of unfinished books.
    const QString first = programPath() + "/First";
    lay(first + "-converting/CONVERTING.RUN", "mine");
    lay(first + "-converting/notes.txt", "mine");
    EXPECT_FALSE(into(first));
    EXPECT_THAT(failure.toStdString(), testing::HasSubstr("which is not the conversion's own"));
    // The whole content is compared, so a file added to the user's folder would be noticed as well
    // as one removed or rewritten.
    EXPECT_EQ(filesOf(first + "-converting"),
              (std::map<QString, QByteArray>{{"CONVERTING.RUN", "mine"}, {"notes.txt", "mine"}}));

    // Such a file in the target itself is kept in the new books, which open.
    const QString second = programPath() + "/Second";
    lay(second + "/CONVERTING.RUN", "mine");
    ASSERT_TRUE(into(second)) << failure.toStdString();
    // The file has the mark's name but not what the conversion writes in it, so the finished books
    // must not count as unfinished.
    EXPECT_FALSE(Conversion::isUnfinished(second));
    EXPECT_EQ(fileContent(second + "/CONVERTING.RUN"), "mine");

    // A file named like the mark of books taking the target's place, beside a folder of the user's at the work
    // folder's name: neither is taken for a move to finish, and the conversion is refused in words.
    const QString third = programPath() + "/Third";
    lay(third + "/REPLACING.RUN", "mine");
    lay(third + "/notes.txt", "third's");
    lay(third + "-converting/notes.txt", "the other's");
    lay(third + "-converting/keep.txt", "kept");
    // Both halves of an interrupted move seem to be there, a mark in the target and a folder at
    // the work folder's name. If they were believed, the files of one folder would replace those
    // of the other; notes.txt has a different text in each to show that.
    EXPECT_FALSE(into(third));
    EXPECT_THAT(failure.toStdString(), testing::HasSubstr("It is kept"));
    EXPECT_EQ(filesOf(third), (std::map<QString, QByteArray>{{"REPLACING.RUN", "mine"}, {"notes.txt", "third's"}}));
    EXPECT_EQ(filesOf(third + "-converting"),
              (std::map<QString, QByteArray>{{"keep.txt", "kept"}, {"notes.txt", "the other's"}}));
    // With the other folder gone, the second run gets as far as the file in the target and is
    // refused for that reason. A file named CONVERTING.RUN is tolerated there, but one named
    // REPLACING.RUN is not.
    ASSERT_TRUE(QDir(third + "-converting").removeRecursively());
    EXPECT_FALSE(into(third));
    EXPECT_THAT(failure.toStdString(),
                testing::HasSubstr("REPLACING.RUN lies where the converted books lay their mark"));
    EXPECT_EQ(filesOf(third), (std::map<QString, QByteArray>{{"REPLACING.RUN", "mine"}, {"notes.txt", "third's"}}));

    // A folder laid at the name under which a target is set aside is not put in the new target's place.
    const QString fourth = programPath() + "/Fourth";
    // No target exists yet; just the name for setting one aside is taken. The run must succeed
    // without using that folder, bringing it back or removing it.
    lay(fourth + ".talvo-replaced/theirs.txt", "theirs");
    ASSERT_TRUE(into(fourth)) << failure.toStdString();
    EXPECT_FALSE(QFileInfo::exists(fourth + "/theirs.txt"));
    EXPECT_EQ(filesOf(fourth + ".talvo-replaced"), (std::map<QString, QByteArray>{{"theirs.txt", "theirs"}}));
}

TEST_F(ConversionTest, ATargetOrItsParentSwappedForALinkWhileTheBooksAreMadeLeadsNothingIntoTheBooks)
{
    earlier.add("GLMHED", {{"compnum", "01"}, {"fiscalyear", "12/31/2021"}});
    earlier.add("INSTALL", {});
    addPostedInvoice("01", "1001", "500.00");
    int run = 0;
    // Swapped by a thread all through the run, the run may end either way; swapped once after the copy and left so,
    // it must stop, whatever the machine's pace.
    for (const bool held : {false, true})
        for (const bool parent : {false, true})
            for (const QString& to : {dataPath(), programPath()}) {
                SCOPED_TRACE(QString("%1 %2 to %3")
                                 .arg(held ? "left" : "swapping", parent ? "parent" : "target", to)
                                 .toStdString());
                // Two ways of swapping, two places and two folders to lead to give eight runs,
                // each with its own Place folder.
                const QString place = programPath() + "/Place" + QString::number(++run);
                const QString target = place + "/Converted";
                putFile(target + "/keep.txt", "kept");
                const QString swapped = parent ? place : target;
                // Tables are closed before the snapshots, so that nothing still held open is
                // written later and taken for a change by the conversion.
                session.closeTables();
                const auto books = folderContents(dataPath());
                // Counts just the files directly in the program folder; the Place folders below it
                // change from run to run and would upset the comparison.
                const auto program = filesOf(programPath());

                // The link is made only if the folder could be renamed out of the way, since its
                // name must be free.
                const auto lay = [&] { return QFile::rename(swapped, swapped + ".away") && QFile::link(to, swapped); };
                // The link is removed first, because the folder cannot return to a name that is
                // still taken; removing a link leaves what it leads to alone.
                const auto undo = [&] {
                    QFile::remove(swapped);
                    QFile::rename(swapped + ".away", swapped);
                };
                // Both are used by the test and by the swapping thread at once, so they are
                // atomic.
                std::atomic<bool> done = false;
                std::atomic<int> swaps = 0;
                std::thread swapper;
                const auto swap = [&] {
                    // After 20 seconds the swapping ends by itself, with the folder back in place,
                    // so a slow run can still come to its end.
                    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                    while (!done && std::chrono::steady_clock::now() < until) {
                        if (!lay()) break;
                        ++swaps;
                        // The pauses leave the link, and then the real folder, in place for a
                        // moment, so that the run can meet either of them at different steps.
                        std::this_thread::sleep_for(std::chrono::microseconds(300));
                        undo();
                        std::this_thread::sleep_for(std::chrono::microseconds(300));
                    }
                };
                dialogs.willAnswer({Answer::No});
                Conversion conversion(session);
                // The callback starts the disturbance partway through the run, after any check
                // made at the start. It must be called no more than once, since assigning to a
                // std::thread that is still running ends the program.
                const bool converted = conversion.run(earlier.path(), target, [&](const QString&) {
                    if (held)
                        ASSERT_TRUE(lay());
                    else
                        swapper = std::thread(swap);
                });
                // Set before the join; otherwise the thread would go on swapping until its time is
                // up.
                done = true;
                // A run that stopped before reaching the callback has started no thread, and
                // joining none would throw.
                if (swapper.joinable()) swapper.join();
                // The swap that was left in place is undone before the checks, which need the real
                // folder. In the other case at least one swap must have happened, or the run
                // proved nothing.
                if (held)
                    undo();
                else
                    EXPECT_GT(swaps, 0);
                // Discards the messages of this run, so that they do not pile up for the next.
                dialogs.takeShown();
                session.closeTables();

                // Whatever the outcome, the books in use and the program's files must be
                // unchanged, and beside the target no work folder or set-aside folder may remain.
                EXPECT_TRUE(changedFiles(dataPath(), books).isEmpty())
                    << changedFiles(dataPath(), books).join(", ").toStdString();
                EXPECT_EQ(filesOf(programPath()), program);
                EXPECT_EQ(QDir(place).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                          QStringList{"Converted"});
                EXPECT_EQ(fileContent(target + "/keep.txt"), "kept");
                if (held) EXPECT_FALSE(converted);
                if (converted) {
                    EXPECT_TRUE(Directory(target).open("TRAN.DBF").schema().find(tran::tran_id));
                } else {
                    // The failure speaks of the folder as the user entered it; a path under /proc/
                    // would mean nothing to them.
                    EXPECT_THAT(conversion.failure().toStdString(), testing::HasSubstr(target.toStdString()));
                    EXPECT_THAT(conversion.failure().toStdString(), testing::Not(testing::HasSubstr("/proc/")));
                    EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                              QStringList{"keep.txt"});
                }
            }
}

TEST_F(ConversionTest, AFolderOfTheUsersLaidAtATablesNameWhileTheBooksAreMadeIsRefusedAndKept)
{
    earlier.add("GLMHED", {{"compnum", "01"}, {"fiscalyear", "12/31/2021"}});
    earlier.add("INSTALL", {});
    putFile(target() + "/notes.txt", "notes");
    dialogs.willAnswer({Answer::No});
    Conversion conversion(session);
    // The folder is laid during the run, so a check of the target at the start cannot have seen
    // it. Its name is in lower case, and the conflict must still be found.
    EXPECT_FALSE(conversion.run(earlier.path(), target(),
                                [&](const QString&) { putFile(target() + "/afe.dbf/mine.txt", "mine"); }));
    EXPECT_THAT(conversion.failure().toStdString(),
                testing::HasSubstr(("The folder " + target() +
                                    "/afe.dbf lies where the converted books need a file "
                                    "of that name.")
                                       .toStdString()));
    EXPECT_EQ(fileContent(target() + "/afe.dbf/mine.txt"), "mine");
    // The target is back to what the user had: the old file and the folder that got in the way,
    // with no table among them.
    EXPECT_EQ(QDir(target()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"afe.dbf", "notes.txt"}));
    EXPECT_FALSE(QFileInfo::exists(Conversion::workFolderFor(target())));
}

TEST_F(ConversionTest, ACopyMeetsAPipeLaidAtAFilesNameAndSaysSoRatherThanWaitForAWriter)
{
    // putFile gives the path of the file, and the section drops its last part: .../From/A.DBF
    // becomes .../From.
    const QString from = putFile(programPath() + "/From/A.DBF", "a").section('/', 0, -2);
    putFile(from + "/B.DBF", "b");
    const QString to = programPath() + "/To";
    QDir().mkpath(to);
    const std::optional<CopyFailure> failed = copyPlainFiles(from, to, [&](const QString& name) {
        // The callback is told the name of a file before it is copied, which leaves room to
        // replace B.DBF at the last moment.
        if (name != "B.DBF") return;
        // The name has to be free, since mkfifo fails where a file exists. Opening a pipe to read
        // normally waits until someone opens it to write, so a plain open would hang the test.
        QFile::remove(from + "/B.DBF");
        ::mkfifo(QFile::encodeName(from + "/B.DBF").constData(), 0600);
    });
    // Ends the test when no failure came back, because the next lines read the optional.
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->file, "B.DBF");
    EXPECT_EQ(failed->why, "File '" + from + "/B.DBF' is not a plain file and cannot be copied.");
    EXPECT_EQ(fileContent(to + "/A.DBF"), "a");
}

TEST_F(ConversionTest, ADamagedTableThatWasNotCopiedIsNamedInTheTarget)
{
    earlier.add("GLMHED", {{"compnum", "01"}, {"fiscalyear", "12/31/2021"}});
    earlier.add("INSTALL", {});
    dialogs.willAnswer({Answer::No});
    Conversion conversion(session);
    // The callback is given the work folder and spoils a table there, yet the failure must name
    // the file in the target, the folder the user knows.
    EXPECT_FALSE(
        conversion.run(earlier.path(), target(), [&](const QString& work) { putFile(work + "/ITYPES.DBF", "junk"); }));
    EXPECT_EQ(conversion.failure(),
              "The conversion stopped: File '" + target() + "/ITYPES.DBF' is not a table, or is damaged.");
    for (const QString& shown : dialogs.takeShown()) EXPECT_FALSE(shown.contains("/proc/")) << shown.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target()));
    EXPECT_FALSE(QFileInfo::exists(Conversion::workFolderFor(target())));
}

TEST_F(ConversionTest, AZipOfTheCopyThatCannotBeWrittenStopsTheRunInWordsAndLeavesNothingBesideTheTarget)
{
    earlier.add("GLMHED", {{"compnum", "01"}, {"fiscalyear", "12/31/2021"}});
    earlier.add("INSTALL", {});
    putFile(target() + "/notes.txt", "notes");
    dialogs.willAnswer({Answer::No});
    Conversion conversion(session);
    // Starts as true so that an exception leaving run(), which would skip the assignment, also
    // fails the check below.
    bool converted = true;
    // As the archive of the copied tables fails on a full disk.
    EXPECT_NO_THROW(converted = conversion.run(earlier.path(), target(), [](const QString& work) {
        // The message carries the path of the work folder. run() must catch the error and show the
        // same sentence with the target in that place, as the expected text below has it.
        throw Error(QString("The archive %1/Earlier.zip could not be written: No space left on device.").arg(work));
    }));
    EXPECT_FALSE(converted);
    EXPECT_EQ(conversion.failure(), "The conversion stopped: The archive " + target() +
                                        "/Earlier.zip could not be written: No space left on device.");
    EXPECT_EQ(QDir(target()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"notes.txt"});
    EXPECT_FALSE(QFileInfo::exists(Conversion::workFolderFor(target())));
}

TEST_F(ConversionTest, RefusesATargetThatHoldsTheBooksInUseOrTheProgramsFolderAndMovesNeither)
{
    earlier.add("GLMHED", {{"compnum", "01"}, {"fiscalyear", "12/31/2021"}});
    earlier.add("INSTALL", {});
    // A folder of the user's, the home folder say, that holds the books in use or the program.
    const QString home = programPath() + "/Home";
    putFile(home + "/.profile", "export PATH");
    // Both settings are saved before either is changed, as the loop writes to them through
    // pointers.
    const QString data = workplace.cDataDirectory;
    const QString program = workplace.cProgramDirectory;
    const auto restore = [&] {
        workplace.cDataDirectory = data;
        workplace.cProgramDirectory = program;
    };
    // Each pass points one of the two settings into the home folder and leaves the other as it
    // was, so either one alone must bring the refusal.
    for (QString* kept : {&workplace.cDataDirectory, &workplace.cProgramDirectory}) {
        SCOPED_TRACE(kept->toStdString());
        *kept = home + "/Talvo/Folder/";
        // Relies on the slash at the end of the setting; the failure expected below shows the same
        // folder without it.
        putFile(*kept + "mine.txt", "mine");
        const QStringList before = QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        dialogs.willAnswer({Answer::No});
        Conversion conversion(session);
        EXPECT_FALSE(conversion.run(earlier.path(), home));
        EXPECT_EQ(conversion.failure(), "The new data directory cannot hold " + home +
                                            "/Talvo/Folder, which would be moved aside with it while the converted "
                                            "books take its place.  Please enter another.");
        EXPECT_EQ(QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        EXPECT_EQ(fileContent(*kept + "mine.txt"), "mine");
        EXPECT_FALSE(QFileInfo::exists(Conversion::workFolderFor(home)));
        // Put back before the next pass, or the second refusal could be due to the first setting.
        restore();
    }
    // Into a folder beside them, a conversion goes on.
    workplace.cDataDirectory = home + "/Talvo/Folder/";
    EXPECT_TRUE(convert()) << failure.toStdString();
    restore();
}

TEST_F(ConversionTest, AFullDiskWhileTheIndexesAreRebuiltIsToldWithTheFileInTheNewFolder)
{
    earlier.add("GLMHED", {{"compnum", "01"}, {"fiscalyear", "12/31/2021"}});
    earlier.add("INSTALL", {});
    addPostedInvoice("01", "1001", "500.00");
    // Pairs the file whose writing fails with the name the user is told. An index is written under
    // a temporary ending, so TRAN.CDX.talvo-new must be reported as TRAN.CDX.
    for (const auto& [full, shown] :
         {std::pair{"TRAN.CDX.talvo-new", "TRAN.CDX"}, std::pair{"JIBHIST.DBF", "jibhist.DBF"}}) {
        SCOPED_TRACE(full);
        bool converted = true;
        {
            // Lives in the inner block, so the disk is full during the run and no longer when the
            // tables are closed and the folders checked.
            const FullDisk disk(full);
            dialogs.willAnswer({Answer::No, Answer::Ignore});
            Conversion conversion(session);
            converted = conversion.run(earlier.path(), target());
        }
        session.closeTables();
        EXPECT_FALSE(converted);
        QStringList told = dialogs.takeShown();
        // Messages that mention Oklahoma are left out, so that the rest can be compared as a
        // whole: the shortage of space must be told exactly once.
        told.removeIf([](const QString& said) { return said.contains("Oklahoma"); });
        EXPECT_EQ(told, QStringList{"There is not enough disk space for '" + target() + "/" + shown + "'.\nIndex"});
        EXPECT_FALSE(QFileInfo::exists(target()));
        EXPECT_FALSE(QFileInfo::exists(Conversion::workFolderFor(target())));
    }
}

TEST_F(ConversionTest, NamesAMissingTableAndLeavesNoTarget)
{
    // The table is missing from the source before the run starts, so the failure has to name it
    // and no target may be made.
    QFile::remove(earlier.path() + "/APDET.DBF");
    EXPECT_FALSE(convert());
    EXPECT_THAT(failure.toStdString(), testing::HasSubstr("APDET"));
    EXPECT_FALSE(QFileInfo::exists(target()));
}

}  // namespace
}  // namespace talvo

namespace talvo {
namespace {

}  // namespace
}  // namespace talvo
