/*
 * Starts the program under the screen driver with a fault or a setting prepared in its data or
 * program directory, and checks which messages come and whether the Quick Menu is reached. What is
 * prepared must be in place before the start, so tests change `setup` or the files first, and call
 * stop() before a further start. Where a test has not called start(), its first look at the screen
 * starts the program. Parts that need a second user or a second process run apart from the test
 * and hand back a text or an exit status. The tests on BooksTest work on the books directly,
 * without a window.
 */
#include "base/crypt.h"
#include "books/financials/trial_balance.h"
#include "catalogue/bakdat.h"
#include "catalogue/bank.h"
#include "catalogue/catalogue.h"
#include "catalogue/kvop.h"
#include "catalogue/nextkey.h"
#include "catalogue/tran.h"
#include "catalogue/users.h"
#include "screen_support/screen_test.h"
#include "shell/start_checks.h"
#include "support/child_checks.h"
#include "support/desks.h"
#include "support/files.h"
#include "ui/app/application.h"
#include "ui/app/user_manager.h"
#include "xbase/errors.h"
#include "xbase/files/file.h"

#include <sys/wait.h>
#include <unistd.h>

namespace talvo {
namespace {

using StartUp = ScreenTest;

/// Refuses to make a file right in `folder`, as a folder does that the user may not write in.
class ReadOnlyFolder : public Disk {
public:
    // Takes the place of the disk in use for as long as this object lives; its end puts nullptr
    // there again. It has to outlive the start that it is meant for.
    explicit ReadOnlyFolder(QString folder) : folder_(std::move(folder)) { use(this); }
    // The end of a copy would take the replacement away while the first object still lives.
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ~ReadOnlyFolder() override { use(nullptr); }

    int create(const QString& path) override
    {
        // Compares the file's own folder as text, so `folder_` must be an absolute path, and files
        // in folders below it are still made.
        if (QFileInfo(path).absolutePath() != folder_) return Disk::create(path);
        // Fails as the system call does, with -1 and the reason in errno.
        errno = EACCES;
        return -1;
    }

private:
    QString folder_;
};

TEST_F(StartUp, LeadsToTheQuickMenuAndTheCloseBoxAlwaysShutsDown)
{
    EXPECT_EQ(caption(), "Talvo 2021          Data Directory - " + dataPath() + "/");
    EXPECT_EQ(focused(), "Quick Menu");
    EXPECT_TRUE(screenText().contains("Working date: 07/15/2021"));
    // The Quick Menu is open already, so there is nothing for this entry to do.
    EXPECT_FALSE(isMenuEnabled("File > Quick Menu"));
    EXPECT_FALSE(isMenuEnabled("Edit > Refresh"));
    key("F1");
    EXPECT_EQ(desktop.opened, QStringList{programPath() + "/guide/index.html"});

    int shutDowns = 0;
    oApp().onShutDown = [&] { ++shutDowns; };
    closeWindow();
    expectMessage("Close all windows and exit?", No);
    closeWindow();
    expectMessage("Close all windows and exit?", Yes);
    EXPECT_FALSE(isRunning());
    // Two close attempts but one shut down: the answer No must not have run onShutDown.
    EXPECT_EQ(shutDowns, 1);
}

TEST_F(StartUp, ASecondCopyStaysOutUntilTheFirstHasEnded)
{
    // The lock carries the workstation's name. Held here by the test, it stands for a first copy
    // that runs on DESK1.
    QLockFile firstCopy(programPath() + "/DESK1.lock");
    ASSERT_TRUE(firstCopy.lock());
    setup.dataDirectory.clear();
    expectMessage("Talvo 2021 is already running.");
    EXPECT_FALSE(isRunning());
    // The second copy must stop before it signs in, so it leaves no row for its workstation.
    EXPECT_TRUE(rows(users::table).empty());

    firstCopy.unlock();
    setup.dataDirectory = dataPath();
    start();
    EXPECT_EQ(focused(), "Quick Menu");
}

// A pipe at the lock's name held the start up for good, before any window; neither it nor a link there is a copy
// that runs.
TEST_F(StartUp, WhatLiesAtTheLocksNameThatIsNoLockKeepsNoCopyOut)
{
    const QString lock = programPath() + "/DESK1.lock";
    const QString ledger = dataPath() + "/TRAN.DBF";
    const QByteArray ledgerBytes = fileContent(ledger);
    for (const bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "a pipe" : "a link to the ledger");
        // Clears what the round before left at the name. For a link this removes the link and not
        // the ledger it leads to.
        QFile::remove(lock);
        if (pipe)
            ASSERT_EQ(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
        else
            ASSERT_TRUE(QFile::link(ledger, lock));
        alarm(60);  // Else a wait for good would hold up every test after it.
        start();
        alarm(0);
        EXPECT_EQ(focused(), "Quick Menu");
        stop();
        // A start that wrote its lock through the link would have changed the ledger.
        EXPECT_EQ(fileContent(ledger), ledgerBytes);
    }
}

// A colleague who may write the books lays a link at the ledger's name to the ledger of the user's other company, in a
// folder of hers that he cannot read: the start tells it in words that say where it leads and goes on to the Quick
// Menu, and her other ledger stays as it was, none of it brought into the books.
TEST_F(StartUp, AColleaguesLinkOutOfTheBooksAtATableIsToldAndNeverRead)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    stop();
    const QString ledger = dataPath() + "/TRAN.DBF";
    // The added bytes make her ledger differ from the one in the books, so neither can be taken
    // for the other.
    const QString mine = desks::privateFolder(programPath() + "/mine", "TRAN.DBF", fileContent(ledger) + "HERS");
    const QByteArray hers = fileContent(mine + "/TRAN.DBF");
    ASSERT_TRUE(desks::letWrite(dataPath()));
    ASSERT_TRUE(QFile::remove(ledger));
    // The link can be laid only once the name is free, and an empty answer means that it was laid.
    ASSERT_EQ(desks::linkAs(desks::deskB, mine + "/TRAN.DBF", ledger), "");
    start();
    // Each step of the start that reads the ledger says so, and the others go on.
    const QString refusal = QString("File '%1' is a link to %2, out of the folder").arg(ledger, mine + "/TRAN.DBF");
    int told = 0;
    // The number of refusals is left open, but 20 ends the loop should the same message come back
    // without end.
    for (; told < 20 && message().contains(refusal); ++told) expectError(refusal, "Continue");
    EXPECT_GT(told, 0);
    EXPECT_EQ(message(), "");
    EXPECT_EQ(focused(), "Quick Menu");
    stop();
    EXPECT_EQ(fileContent(mine + "/TRAN.DBF"), hers);
    // The start has not put a new table of its own in place of the link.
    EXPECT_TRUE(QFileInfo(ledger).isSymLink());
}

TEST_F(StartUp, AMissingDirectoryIsBrowsedForOrEndsTheProgram)
{
    setup.dataDirectory = programPath() + "/Gone";
    expectMessage("/Gone/\nThis directory does not contain the required file(s)");
    // The program directory exists but holds no books, so it is refused as well and the question
    // comes back.
    chooseFile(programPath());
    expectMessage("Do you want to try another directory?", No);
    expectMessage("Unable to execute Talvo 2021 without a valid data directory.");
    EXPECT_FALSE(isRunning());

    start();
    expectMessage("You will need to try another directory?");
    chooseFile(dataPath());
    // The latest comes first, and each path ends in a slash. Gone stays in the list though it
    // could not be opened; the program directory, browsed to and refused, does not enter it.
    EXPECT_EQ(oUserManager().recentDataDirectories(), (QStringList{dataPath() + "/", programPath() + "/Gone/"}));
}

TEST_F(StartUp, ADirectoryWhosePathCannotBeStoredIsRefusedInWordsBeforeItIsOpened)
{
    // Cut to the 150 characters that are kept, the long path would name the other folder.
    const QString other = programPath() + "/" + QString(150, 'x');
    const QString longer = other + "y";
    const QString greek = programPath() + "/Ωμέγα 中文";
    for (const QString& folder : {longer, greek}) QDir().mkpath(folder);
    // With the tables in it the folder lacks nothing that is required, so its length is the one
    // reason left to refuse it.
    for (const QString& name : QDir(dataPath()).entryList({"*.DBF", "*.CDX"}, QDir::Files))
        QFile::copy(dataPath() + "/" + name, longer + "/" + name);

    setup.dataDirectory = programPath() + "/Gone";
    expectMessage("This directory does not contain the required file(s)");
    chooseFile(longer);
    // The slash that ends a data directory counts too, hence one more than the path made here.
    expectMessage(QString("is %1 characters long, and no more than 150 can be stored").arg(longer.size() + 1), Yes);
    chooseFile(greek);
    // Each character that cannot be stored is named, in the order of the path; the space between
    // the words can be stored and is not named.
    expectMessage("holds characters that cannot be stored: Ω μ έ γ α 中 文", No);
    expectMessage("Unable to execute Talvo 2021 without a valid data directory.");
    EXPECT_FALSE(isRunning());
    // A lock file here would show that the books had been opened before the path was refused.
    EXPECT_FALSE(QFile::exists(longer + "/TALVO.LCK"));
}

TEST_F(StartUp, MakesTheProgramDirectorysMissingTablesOrNamesAFolderItCannotWrite)
{
    const Directory program(programPath());
    for (const TableDef* definition : allTables()) {
        // Every table of the program directory but the users' goes, so the start has to make them
        // anew.
        if (definition->home == Home::ProgramDirectory && definition != &users::table)
            ASSERT_TRUE(QFile::remove(programPath() + '/' + definition->fileName()));
    }
    start();
    EXPECT_EQ(focused(), "Quick Menu");
    for (const TableDef* definition : allTables())
        EXPECT_EQ(program.exists(definition->fileName()), definition->home == Home::ProgramDirectory);
    // These two must come with their rows, not merely as empty files.
    EXPECT_GT(program.open("COUNTRY").count(), 200);
    EXPECT_GT(program.open("KVOP").count(), 0);
    stop();

    // Absolute, because ReadOnlyFolder compares it with the absolute folder of each new file.
    const ReadOnlyFolder readOnly(QFileInfo(programPath()).absoluteFilePath());
    setup.dataDirectory.clear();  // Else the test itself would sign in first.
    start();
    expectMessage("Talvo cannot write in its program directory, " + programPath() + ".");
    EXPECT_FALSE(isRunning());
}

TEST_F(StartUp, WorkstationsKeepTheirNumbersSettingsAndLastSixDirectories)
{
    start();
    oUserManager().setKeyFieldInputBy(KeyField::Vendor, {.byName = true});
    for (const char* directory : {"a", "b", "c", "d", "e", "f", "C"}) oUserManager().saveDataDirectory(directory);
    // After f the list is full: f, e, d, c, b, a. C is the same directory as c but for its case,
    // so it replaces that one and moves to the front, and a is not pushed out.
    EXPECT_EQ(oUserManager().recentDataDirectories(), (QStringList{"C", "f", "e", "d", "b", "a"}));

    // DESK2 is new and gets 2, without the setting made on DESK1. DESK1 then comes back to its
    // number 1 and finds its setting kept.
    for (const auto& [computer, number] : {std::pair{"DESK2", 2}, {"DESK1", 1}}) {
        stop();
        setup.computer = computer;
        start();
        EXPECT_EQ(oApp().workplace().u_id, number);
        EXPECT_EQ(oUserManager().keyFieldInput(KeyField::Vendor).byName, number == 1);
    }
}

TEST_F(StartUp, FirstSignInsAtTheSameMomentGetNumbersOfTheirOwn)
{
    constexpr int signInsEach = 40;
    // Each process opens a Workstation of its own, after the fork, and signs in under names that
    // the other does not use.
    const auto signIn = [&](const QString& office) {
        Workstation desk(dataPath(), programPath(), 2);
        for (int count = 0; count < signInsEach; ++count)
            UserManager(desk.workplace).login(office + QString::number(count));
    };
    const pid_t other = forkChecked();
    if (other == 0) {
        // An exception must not leave this block, or the child would go on into the rest of the
        // test run.
        EXPECT_NO_THROW(signIn("EAST"));
        // Ends the child at once, without the clean-up that belongs to the parent. A failed check
        // makes the status 1.
        _exit(failedSinceFork());
    }
    EXPECT_NO_THROW(signIn("WEST"));
    int status = -1;
    // Also brings the child's failed checks over, so that they fail this test with their own file
    // and line.
    waitChecked(other, &status);
    EXPECT_EQ(status, 0);

    QSet<int> numbers;
    Directory(programPath()).open("USERS").scan([&](const Record& row) { numbers.insert(row[users::u_id]); });
    // A set keeps a number once, so two computers with the same number would leave fewer than 80.
    EXPECT_EQ(numbers.size(), 2 * signInsEach);
}

TEST_F(StartUp, RebuildsMissingIndexesAndWarnsOfCountersThatLagAndOfBlanks)
{
    // Tran's highest key is 7 and its counter below is also 7, a number already used, so the start
    // warns. Bank has key 3 and counter 4, which is ahead, so no message names it.
    addRow(tran::table, {{tran::tran_id, 7}});
    addRow(bank::table, {{bank::b_id, 3}});
    // Renames what the table holds, so that the rows added next are the ones found for TRAN and
    // BANK.
    change(nextkey::table, {{nextkey::tablename, "UNUSED"}});
    addRow(nextkey::table, {{nextkey::tablename, "TRAN"}, {nextkey::nextkey, 7}});
    addRow(nextkey::table, {{nextkey::tablename, "BANK"}, {nextkey::nextkey, 4}});
    // The tables are let go before their folder is moved under another name.
    session.closeTables();
    setup.dataDirectory = programPath() + "/My Books";
    ASSERT_TRUE(QDir().rename(dataPath(), setup.dataDirectory));
    ASSERT_TRUE(QFile::remove(setup.dataDirectory + "/TRAN.CDX"));

    expectMessage("Primary key problem in Tran file.  You need to contact Kvo.");
    expectMessage("Your data directory name has spaces in it.");
    // The search goes through a tag of the index file removed above, so it succeeds only if the
    // start has built that file again.
    EXPECT_TRUE(Directory(setup.dataDirectory).open("TRAN").find(tran::tag::tran, {7}));
}

// Without its file every setting of the installation is empty, as a new one's are; a file there that cannot be read
// is told at the start, and the program goes on.
TEST_F(StartUp, ATalvoConfThatCannotBeReadIsToldAndTheProgramGoesOn)
{
    const QString conf = programPath() + "/talvo.conf";
    QFile::remove(conf);
    // A folder at the file's name cannot be read as a file by any user, whatever rights the test
    // runs with.
    ASSERT_TRUE(QDir().mkdir(conf));
    expectMessage(conf + " is a folder, not a file, and is not read.  Every setting of talvo.conf reads as empty "
                         "until it is mended.");
    EXPECT_EQ(focused(), "Quick Menu");
}

TEST_F(StartUp, TheEarlierEditionsWorkstationsAndPasswordsAreOfferedOnce)
{
    const QString folder = programPath() + "/Earlier";
    putFile(folder + "/reports/divord/LETTER.FRX", "letter");
    putFile(folder + "/reports/divord/divord.rbu", "");
    putFile(programPath() + "/talvo.conf", "earlier_edition_folder = " + folder.toUtf8());
    {
        // The block ends both tables' lives before the program starts and reads them.
        Table computers = createTable(Directory(folder), users::table);
        for (const auto& [name, number] : {std::pair{"OTHER", 7}, {"DESK1", 12}}) {
            computers.append(computers.blank()
                                 .set(users::computer, name)
                                 .set(users::u_id, number)
                                 .set(users::lstdatadir, dataPath()));
        }
        Table passwords = createTable(Directory(folder), kvop::table);
        Record login = passwords.read(1);
        // The word is stored in small letters and typed in capitals below, so the login must not
        // mind the case.
        passwords.update(login.set(kvop::password, scramble("oil")));
    }
    expectMessage("Would you like to import settings from this installation?", Yes);
    type("Password", "OIL");
    press("OK");
    // DESK1 had number 12 in the earlier edition and does not keep it; it is the second row there
    // and is 2 here.
    EXPECT_EQ(oApp().workplace().u_id, 2);
    EXPECT_EQ(fileContent(programPath() + "/reports/divord/LETTER.FRX"), "letter");

    stop();
    start();
    // The import is not offered again, but the password that came with it is now asked at each
    // start.
    EXPECT_EQ(caption(), "Password - Login");
}

TEST_F(BooksTest, TheAutomaticBackupIsDueOncePerDueDay)
{
    // `next` and `last` are days from today. A backup is due once `next` has come, unless `last`
    // is that same day: 0 and 0 is done, 0 and -1 is due, and -1 and 0 is still due for yesterday.
    // A `next` of 1 lies ahead, and a `when` of 2 is not the start.
    const struct {
        int next, last, when;
        bool due;
    } cases[] = {{0, 0, 1, false}, {0, -1, 1, true}, {-1, 0, 1, true}, {1, -9, 1, false}, {-1, -9, 2, false}};
    for (const auto& plan : cases) {
        change(bakdat::table, {{bakdat::use, true},
                               {bakdat::when, plan.when},
                               {bakdat::next, today.addDays(plan.next)},
                               {bakdat::last, today.addDays(plan.last)}});
        EXPECT_EQ(isAutoBackupDue(session, BackupTime::StartUp), plan.due) << plan.next << " " << plan.last;
    }
}

/// A copy of the books at `folder`.
void copyBooks(const QString& books, const QString& folder)
{
    // A failed check here ends this function, not the test that called it.
    ASSERT_TRUE(QDir().mkpath(folder));
    // QFile::copy does not overwrite, so the folder must not hold these names yet. Hidden files
    // are taken along to make the copy complete.
    for (const QString& name : QDir(books).entryList(QDir::Files | QDir::Hidden))
        ASSERT_TRUE(QFile::copy(QDir(books).filePath(name), QDir(folder).filePath(name))) << name.toStdString();
}

// Books in a folder that the user may not enter are a question at the start that names the folder and why, as missing
// books are, and he chooses others; Change Data Directory then tells the same of that folder, and takes books he may
// open.
TEST_F(StartUp, BooksThatTheUserMayNotEnterAreAQuestionThatNamesThemAndHeChoosesOthers)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    stop();
    // The books are closed before they are copied, so the copies do not catch them in use.
    session.closeTables();
    const QString closed = programPath() + "/Closed";
    const QString other = programPath() + "/Other";
    copyBooks(dataPath(), closed);
    copyBooks(dataPath(), other);
    desks::share(programPath(), 02775);
    ASSERT_EQ(::chown(QFile::encodeName(closed).constData(), desks::deskA, desks::sharedGroup), 0);
    // Owner alone, with nothing for the group: desk B shares the group and still cannot enter.
    // This comes after the copying and sharing, which leaves the other two folders open to him.
    ASSERT_EQ(::chmod(QFile::encodeName(closed).constData(), 0700), 0);
    const QString refusal = closed +
                            "/\nYou may not open this folder: Permission denied. Ask its owner to let you in, or "
                            "choose books that you may open.";
    // The lambda runs as desk B and returns what went wrong; an empty text means that it reached
    // its end.
    EXPECT_EQ(desks::asDesk(desks::deskB,
                            [&]() -> std::string {
                                setup.computer = "DESK3";
                                setup.dataDirectory = closed;
                                start();
                                shot("closed-books-at-the-start");
                                expectMessage(refusal + "\n\nYou will need to try another directory?");
                                chooseFile(dataPath());
                                // Leaves early with the message on the screen, so that the failure
                                // tells where the start stopped.
                                if (!isRunning() || focused() != "Quick Menu")
                                    return "not started: " + message().toStdString();
                                EXPECT_EQ(caption(), "Talvo 2021          Data Directory - " + dataPath() + "/");
                                menu("Tools > Change Data Directory");
                                press("Find New Directory");
                                chooseFile(closed);
                                shot("closed-books-chosen");
                                // The reason is the same as at the start, but the question
                                // differs: here books are open already, and he may stay with them.
                                expectMessage(refusal + "\n\nDo you want to try another directory?", Yes);
                                chooseFile(other);
                                // A company listed here shows that the chosen books could be read
                                // before OK makes the change.
                                EXPECT_EQ(cell(0, "Number", "Companies"), "01");
                                press("OK");
                                expectMessage("Data Directory has been changed to " + other + "/");
                                EXPECT_EQ(caption(), "Talvo 2021          Data Directory - " + other + "/");
                                stop();
                                return std::string();
                            }),
              "");
}

// One who may read the books and not change them is told so as they open, and a report runs for him; the books stay
// as they were, and the desk that may write them goes on after him.
TEST_F(BooksTest, BooksThatTheUserMayOnlyReadAreToldSoAsTheyOpenAndTheirReportsRun)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    // One posting inside the year asked for below; its 250 is the mark by which the report is
    // known to have read the ledger.
    addRow(tran::table, {{tran::tran_id, 1},
                         {tran::comp, "01"},
                         {tran::glnum, "10100"},
                         {tran::cd, "D"},
                         {tran::gltranamt, 250},
                         {tran::tran_code, TranCode::GL},
                         {tran::status, 1},
                         {tran::trandt, QDate(2021, 7, 1)}});
    session.closeTables();
    // The lock file must be there already, since the reader may not make one in this folder.
    ASSERT_TRUE(QFile::exists(dataPath() + "/TALVO.LCK"));
    desks::share(programPath(), 02775);
    desks::leaveTo(desks::deskA, dataPath());
    // Taken after the books are handed to desk A and before the reader opens them, so a difference
    // later is the reader's doing.
    const std::map<QString, QByteArray> before = folderContents(dataPath());
    const QString books = dataPath();
    EXPECT_EQ(
        desks::asDesk(
            desks::deskB,
            [&]() -> std::string {
                // The notice is asked for as desk B, because it depends on the rights of the user
                // who asks.
                const QString told = Application::ddNotice(books);
                if (!told.contains(readOnlyBooks)) return "told: " + told.toStdString();
                Workstation desk(books, programPath(), 3);
                const ParamObject year{.comp = "01", .date = today, .begDate = {2021, 1, 1}, .endDate = {2021, 12, 31}};
                const Cursor listed = getReport_TrialBalance(desk.session, year, false);
                const bool found =
                    std::ranges::any_of(listed, [](const Record& line) { return line[tran::gltranamt] == 250; });
                return found ? "" : "the report lacks the posting";
            }),
        "");
    EXPECT_THAT(changedFiles(dataPath(), before), testing::IsEmpty());
    // For the owner the notice is empty, and adding a vendor shows that the reader left nothing
    // behind that keeps him from writing.
    EXPECT_EQ(desks::asDesk(desks::deskA,
                            [&]() -> std::string {
                                const QString told = Application::ddNotice(books);
                                if (!told.isEmpty()) return "told: " + told.toStdString();
                                Workstation desk(books, programPath(), 2);
                                MasterFiles(desk.session.dataDirectory()).addVendor("AFTER");
                                return std::string();
                            }),
              "");
}

}  // namespace
}  // namespace talvo
