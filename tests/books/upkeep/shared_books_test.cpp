// Books that the users of one group share: whatever one desk does to them, the other desk can then open them, save,
// write every table, add a note and a scan. And a file outside the books that one member rewrites stays the group's,
// with its access list.
#include "../year_end/forms_1099_test.h"
#include "base/file_rights.h"
#include "base/replacing_file.h"
#include "books/checks/revchk.h"
#include "books/masters/note_file.h"
#include "books/mods/m_doi.h"
#include "books/mods/m_expand.h"
#include "books/mods/m_index_pack.h"
#include "books/mods/m_scanned.h"
#include "books/statements/opstmthtml.h"
#include "books/statements/opupd.h"
#include "books/upkeep/backup/auto_backup.h"
#include "books/upkeep/backup/complete_backup.h"
#include "books/upkeep/gate/outside_file.h"
#include "books/upkeep/key_code_change.h"
#include "books/upkeep/new_directory.h"
#include "catalogue/scanned.h"
#include "catalogue/tran.h"
#include "output/whole_file.h"
#include "support/desks.h"
#include "support/older_books.h"
#include "support/paid_week.h"

#include <QDirIterator>

namespace talvo {
namespace {

using desks::AclEntry;
using desks::aclOf;
using desks::asDesk;
using desks::deskA;
using desks::deskB;
using desks::groupEntry;
using desks::maskEntry;
using desks::noId;
using desks::otherEntry;
using desks::ownerEntry;
using desks::setAcl;
using desks::userEntry;

/// Where a desk works: a copy of the fixture's program directory with its books in it.
struct SharedCopy {
    QTemporaryDir root;
    QString program() const { return root.path(); }
    QString books() const { return root.filePath("Books"); }
};

/// The books of a month, a pay week and a year of 1099s, each ready to be run.
class SharedBooks : public Forms1099Test {
protected:
    SharedBooks()
    {
        addTheYear();
        PaidWeeks week(*this);
        week.enter("0001");
        Record posting = table(tran::table).blank().set(tran::comp, firstCompany).set(tran::lease, "WELL1");
        posting.set(tran::tran_code, TranCode::GL).set(tran::trandt, QDate(2021, 3, 15)).set(tran::status, 1);
        posting.set(tran::tran_id, 900001).set(tran::glnum, "30100").set(tran::cd, side::credit);
        table(tran::table).append(posting.set(tran::gltranamt, 1000));
        posting.set(tran::tran_id, 900002).set(tran::glnum, account::retainedEarnings).set(tran::lease, "");
        table(tran::table).append(posting.set(tran::cd, side::debit));
        session.closeTables();
    }

    /// A copy of the program directory and the books, with no lock file: the first desk to open them makes it.
    std::unique_ptr<SharedCopy> copyForDesks(mode_t folderMode, const std::function<void(const SharedCopy&)>& prepare)
    {
        auto copy = std::make_unique<SharedCopy>();
        QDirIterator entries(programPath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QFileInfo file(entries.next());
            if (file.fileName().compare("TALVO.LCK", Qt::CaseInsensitive) == 0) continue;
            const QString to = copy->root.filePath(QDir(programPath()).relativeFilePath(file.filePath()));
            QDir().mkpath(QFileInfo(to).path());
            QFile::copy(file.filePath(), to);
        }
        if (prepare) prepare(*copy);
        QFile::remove(copy->books() + "/TALVO.LCK");
        desks::share(copy->root.path(), folderMode);
        return copy;
    }
};

/// A scanned invoice of the desk's own, filed for vendor 00100.
void fileAScan(Workstation& desk, const QString& number)
{
    const QString source = QDir::temp().filePath(QString("desk-scan-%1.pdf").arg(::getpid()));
    QFile pdf(source);
    if (!pdf.open(QIODevice::WriteOnly)) throw Error("no scan to file");
    pdf.write("%PDF-1.4 an invoice");
    pdf.close();
    Scanned scans{desk.session};
    scans.uploadDocument({"01", "00100", scanned::kind::vendor, BooksTest::today, number}, source);
    QFile::remove(source);
}

/// What the other desk cannot do in the books at `books`: write each file there and make one in each folder, open
/// the books and save a vendor, add a note and a scan. Empty when it can do all of it.
std::string whatTheOtherDeskCannotDo(const QString& books, const QString& program)
{
    std::string faults = desks::whatCannotBeWritten(books);
    const auto attempt = [&](const char* what, const std::function<void()>& step) {
        try {
            step();
        } catch (const Error& error) {
            faults += std::string(what) + ": " + error.message().toStdString() + "\n";
        }
    };
    std::optional<Workstation> desk;
    attempt("opening the books", [&] { desk.emplace(books, program, 3); });
    if (!desk) return faults;
    attempt("saving a vendor", [&] { MasterFiles(desk->session.dataDirectory()).addVendor("B0001"); });
    attempt("adding a note", [&] { NoteFile(books, "VENDOR 00100").write("Called about the invoice."); });
    attempt("filing a scan", [&] { fileAScan(*desk, "FROM-B"); });
    return faults;
}

struct KindOfWork {
    const char* name;
    /// What the work needs that the books do not have, laid as the owner of the folder.
    std::function<void(const SharedCopy&)> prepare;
    /// Done by the first desk on the books; answers the fault, or nothing. The books that the other desk is to
    /// use are those at `books` afterwards.
    std::function<std::string(Workstation& desk, QString& books)> work;
};

std::string failedIn(const char* step, Workstation& desk)
{
    return std::string(step) + " failed: " + desk.dialogs.takeShown().join(" | ").toStdString();
}

const std::vector<KindOfWork> kindsOfWork{
    {"the month and its update",
     {},
     [](Workstation& desk, QString&) {
         RunParameters run{.mcompnum = firstCompany, .donetout = true};
         run.begdate = {2021, 3, 1};
         run.enddate = desk.workplace.today = {2021, 3, 31};
         run.prodmonth = run.opmonth = "03/2021";
         run.stmdate = "March 2021";
         desk.clock.set({run.enddate, {13, 5}});
         opstmthtml(desk.session, ReportType::Statements, run,
                    DOI(desk.session).calcJibValues({.comp = firstCompany, .date = desk.workplace.today}));
         RecordingPrinters printers;
         desk.clock.advance(60);
         desk.dialogs.willAnswer({Answer::Yes, Answer::Yes, Answer::Yes});
         return opupd(desk.session, printers, {.trandate = run.enddate, .glcash = "10100"}) ? ""
                                                                                            : failedIn("update", desk);
     }},
    {"a pay run",
     {},
     [](Workstation& desk, QString&) {
         RecordingPrinters printers;
         OldPrint oprint(desk.session, printers);
         desk.dialogs.willAnswer({Answer::No, Answer::Yes, Answer::Yes, Answer::No, Answer::No});
         Cursor list{Schema({view::printCheck, view::checkPrinted, paqtrytd::tenumb})};
         list.append().set(view::printCheck, true).set(paqtrytd::tenumb, "0001");
         const PayrollCheckRun run{.company = "01",
                                   .checkDate = paidWeekDay,
                                   .begDate = paidWeekDay.addDays(-7),
                                   .endDate = paidWeekDay,
                                   .glChecking = "10100",
                                   .getCheckNumber = [] { return 1001; }};
         if (!paychk(oprint, run, list, desk.session.select(qtrytd::table)).isAccepted())
             return failedIn("checks", desk);
         Invoice posting(desk.session);
         const QDate trandate = proposedUpdateDate(desk.session, desk.session.today());
         return payupd(posting, {.comp = "01", .trandate = trandate, .backup = true}) ? "" : failedIn("update", desk);
     }},
    {"a note",
     {},
     [](Workstation&, QString& books) {
         NoteFile(books, "OWNER 00010").write("Sold to his son.");
         return std::string();
     }},
    {"a scan",
     {},
     [](Workstation& desk, QString&) {
         fileAScan(desk, "FROM-A");
         return std::string();
     }},
    {"the automatic backup",
     {},
     [](Workstation& desk, QString&) { return AutoBackup(desk.session).makeBackup() ? "" : failedIn("backup", desk); }},
    {"a complete backup and its restore",
     {},
     [](Workstation& desk, QString& books) {
         const QString folder = QFileInfo(books).path() + "/Backup";
         if (!makeFolders(folder)) return std::string("no folder for the backup");
         CompleteBackup backup(desk.session);
         if (!backup.backUpTo(folder)) return failedIn("backup", desk);
         return backup.restoreFrom(folder) ? "" : failedIn("restore", desk);
     }},
    {"an automatic backup's restore",
     {},
     [](Workstation& desk, QString&) {
         AutoBackup backups(desk.session);
         if (!backups.makeBackup()) return failedIn("backup", desk);
         return backups.restoreBackup("20210715.zip") ? "" : failedIn("restore", desk);
     }},
    {"Index",
     {},
     [](Workstation& desk, QString&) {
         IndexPack rebuild{desk.session};
         return rebuild.index("ALL") ? "" : failedIn("index", desk);
     }},
    {"Pack",
     {},
     [](Workstation& desk, QString&) {
         IndexPack rebuild{desk.session};
         rebuild.bPack = true;
         return rebuild.index("ALL") ? "" : failedIn("pack", desk);
     }},
    {"Expand", [](const SharedCopy& copy) { makeOlder(copy.books(), copy.program(), OlderLevel::Level35); },
     [](Workstation& desk, QString&) { return Expand(desk.session).run(true) ? "" : failedIn("expand", desk); }},
    {"a key code change",
     {},
     [](Workstation& desk, QString&) {
         return changeKeyCode(desk.session, {CodeKind::Owner, "01", "00010", "00040"}) ? "" : failedIn("change", desk);
     }},
    {"Create New Data Directory",
     {},
     [](Workstation& desk, QString& books) {
         const QString made = QFileInfo(books).path() + "/NewBooks";
         if (!makeFolders(made)) return std::string("the new folder could not be made");
         if (!copyMasterFiles(desk.session, made, [](const QString&) {})) return failedIn("copy", desk);
         books = made;
         return std::string();
     }},
    {"Create Copy of Data Directory",
     {},
     [](Workstation& desk, QString& books) {
         const QString made = QFileInfo(books).path() + "/CopiedBooks";
         if (!makeFolders(made)) return std::string("the new folder could not be made");
         if (!copyAllFiles(desk.session, made, [](const QString&) {})) return failedIn("copy", desk);
         books = made;
         return std::string();
     }},
    {"the year's 1099s",
     {},
     [](Workstation& desk, QString&) {
         RecordingPrinters printers;
         OldPrint oprint{desk.session, printers};
         desk.dialogs.willAnswer({Answer::Yes, Answer::Yes});
         const Year1099 year{.interests = desk.session.select(doi::table, {}, {doi::comp, doi::owner, doi::lnumber}),
                             .owners = desk.session.select(cust::table, {}, {cust::comp, cust::number}),
                             .vendors = desk.session.select(vendor::table, {}, {vendor::comp, vendor::number}),
                             .units = desk.session.select(unit::table)};
         const Run1099Services services{
             .getAlign = [](const AlignmentPrompt& prompt) { return AlignmentAnswer{.values = prompt.values}; }};
         own1099(oprint, {.mcompnum = "01", .mcompid = "75-1234567", .minroyl = 10, .minrent = 600, .minoth = 600},
                 year, services);
         return std::string();
     }},
};

TEST_F(SharedBooks, WhatOneDeskDoesTheOtherCanThenWriteWithOrWithoutTheSetGroupBit)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    for (const mode_t folderMode : {mode_t(0775), mode_t(02775)}) {
        for (const KindOfWork& kind : kindsOfWork) {
            SCOPED_TRACE(kind.name + std::string(folderMode & S_ISGID ? ", set-group bit" : ""));
            const std::unique_ptr<SharedCopy> copy = copyForDesks(folderMode, kind.prepare);
            // The books that the other desk goes on with, sent back from the first desk's process.
            const std::string done = asDesk(deskA, [&] {
                QString books = copy->books();
                Workstation desk(books, copy->program(), 2);
                const std::string fault = kind.work(desk, books);
                return fault.empty() ? "books:" + books.toStdString() : fault;
            });
            ASSERT_TRUE(done.starts_with("books:")) << done;
            const QString books = QString::fromStdString(done.substr(6));
            EXPECT_EQ(asDesk(deskB, [&] { return whatTheOtherDeskCannotDo(books, copy->program()); }), "");
        }
    }
}

struct OutsideWriter {
    const char* name;
    std::function<std::string(Workstation& desk, const QString& path)> write;
};

const std::vector<OutsideWriter> outsideWriters{
    {"writeWholeFile",
     [](Workstation&, const QString& path) {
         writeWholeFile(path, "rewritten");
         return std::string();
     }},
    {"an outside file",
     [](Workstation& desk, const QString& path) {
         OutsideFile(desk.workplace, path).write("rewritten");
         return std::string();
     }},
    {"a replacing file",
     [](Workstation&, const QString& path) {
         ReplacingFile file(path);
         if (file.open() && file.file().write("rewritten") == 9 && file.commit()) return std::string();
         return file.errorString().toStdString();
     }},
};

std::string contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "unreadable";
}

TEST_F(SharedBooks, AFileRewrittenOutsideTheBooksKeepsItsGroupAndAccessListAndAReadOnlyOneIsRefused)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    const std::unique_ptr<SharedCopy> copy = copyForDesks(0775, {});
    const QString out = copy->root.filePath("Out");
    ASSERT_TRUE(QDir().mkpath(out));
    desks::share(out, 0775);
    const auto lay = [&](const QString& name, uid_t owner, mode_t mode) {
        const QString path = out + '/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("first");
        file.close();
        EXPECT_EQ(::chown(QFile::encodeName(path).constData(), owner, desks::sharedGroup), 0);
        EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        return path;
    };
    const auto statusOf = [](const QString& path) {
        struct stat status {};
        ::stat(QFile::encodeName(path).constData(), &status);
        return status;
    };
    for (const OutsideWriter& writer : outsideWriters) {
        SCOPED_TRACE(writer.name);
        const auto written = [&](uid_t user, const QString& path) {
            return asDesk(user, [&] {
                Workstation desk(copy->books(), copy->program(), 2);
                return writer.write(desk, path);
            });
        };
        // The other member's file, which the group may write.
        const QString shared = lay(QString("shared-%1.txt").arg(writer.name), deskB, 0660);
        EXPECT_EQ(written(deskA, shared), "");
        EXPECT_EQ(contentOf(shared), "rewritten");
        EXPECT_EQ(statusOf(shared).st_gid, desks::sharedGroup);
        EXPECT_EQ(statusOf(shared).st_mode & 07777, 0660);
        EXPECT_EQ(written(deskB, shared), "");

        // One that its owner gave this desk alone beside him, by an entry of the access list: the owner keeps his
        // rights by one of his own, since the group may only read it.
        const QString listed = lay(QString("listed-%1.txt").arg(writer.name), deskB, 0640);
        ASSERT_TRUE(setAcl(listed, {{ownerEntry, 6, noId},
                                    {userEntry, 6, deskA},
                                    {groupEntry, 4, noId},
                                    {maskEntry, 6, noId},
                                    {otherEntry, 0, noId}}))
            << std::strerror(errno);
        EXPECT_EQ(written(deskA, listed), "");
        EXPECT_EQ(contentOf(listed), "rewritten");
        EXPECT_EQ(statusOf(listed).st_gid, desks::sharedGroup);
        const std::vector<AclEntry> kept = aclOf(listed);
        EXPECT_THAT(kept, testing::Contains(AclEntry{userEntry, 6, deskA}));
        EXPECT_THAT(kept, testing::Contains(AclEntry{userEntry, 6, deskB}));
        EXPECT_THAT(kept, testing::Contains(AclEntry{groupEntry, 4, noId}));
        EXPECT_EQ(written(deskB, listed), "");

        // One that the desk's own user made read-only.
        const QString readOnly = lay(QString("read-only-%1.txt").arg(writer.name), deskA, 0444);
        EXPECT_THAT(written(deskA, readOnly), testing::HasSubstr("is read-only for this user"));
        EXPECT_EQ(contentOf(readOnly), "first");
        EXPECT_EQ(statusOf(readOnly).st_mode & 07777, 0444);
    }
    // Nothing that a refused write staged is left in the folder.
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden).size(), 3 * outsideWriters.size());
}

}  // namespace
}  // namespace talvo
