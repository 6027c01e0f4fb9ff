// Books that the users of one group share: whatever one desk does to them, the other desk can then open them, save,
// write every table, add a note and a scan. And a file outside the books that one member rewrites, or one that the
// program renames into another's place, stays the group's, with its access list.
#include "../year_end/forms_1099_test.h"
#include "base/file_rights.h"
#include "base/replacing_file.h"
#include "books/checks/revchk.h"
#include "books/financials/statements.h"
#include "books/financials/well_reports.h"
#include "books/mailing/mail.h"
#include "books/masters/note_file.h"
#include "books/mods/m_afe.h"
#include "books/mods/m_doi.h"
#include "books/mods/m_employees.h"
#include "books/mods/m_expand.h"
#include "books/mods/m_gl.h"
#include "books/mods/m_index_pack.h"
#include "books/mods/m_jib.h"
#include "books/mods/m_scanned.h"
#include "books/mods/m_units.h"
#include "books/mods/m_vendors.h"
#include "books/payroll/federal_form_files.h"
#include "books/payroll/federal_forms.h"
#include "books/payroll/w2_forms.h"
#include "books/statements/opstmthtml.h"
#include "books/statements/opupd.h"
#include "books/upkeep/backup/auto_backup.h"
#include "books/upkeep/backup/complete_backup.h"
#include "books/upkeep/conversion/conversion.h"
#include "books/upkeep/export_data.h"
#include "books/upkeep/gate/outside_file.h"
#include "books/upkeep/key_code_change.h"
#include "books/upkeep/new_directory.h"
#include "books/year_end/error_list.h"
#include "catalogue/afe.h"
#include "catalogue/catalogue.h"
#include "catalogue/mail.h"
#include "catalogue/paytran.h"
#include "catalogue/scanned.h"
#include "catalogue/tran.h"
#include "data/table_access.h"
#include "output/whole_file.h"
#include "support/desks.h"
#include "support/earlier_edition.h"
#include "support/fatal_disk.h"
#include "support/files.h"
#include "support/older_books.h"
#include "support/paid_week.h"
#include "xbase/errors.h"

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

    /// A copy of the books with a second pay week updated and the IRS's blank forms beside them, whose lock file desk A
    /// lays; its folder and files the group's.
    std::unique_ptr<SharedCopy> copyWithAPaidQuarter()
    {
        PaidWeeks paid(*this);
        paid.enter("0002");
        paid.printAndUpdate();
        session.closeTables();
        std::unique_ptr<SharedCopy> copy = copyForDesks(02775, [](const SharedCopy& laid) {
            for (const char* name : {blank941, blankScheduleB, blank940}) {
                QFile blank(QDir(laid.program()).filePath(name));
                ASSERT_TRUE(blank.open(QIODevice::WriteOnly));
                blank.write(QByteArray("%PDF-1.4 the IRS's blank ") + name);
            }
        });
        const QString folder = copy->books();
        EXPECT_EQ(asDesk(deskA,
                         [&] {
                             const Workstation desk(folder, copy->program(), 2);
                             static_cast<void>(desk.session.dataDirectory().open("GLMHED.DBF"));
                             return std::string();
                         }),
                  "");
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
    /// The other desk then does the same work on the books that the first began with, over what it left.
    bool again = false;
    /// What the desks find besides, laid once the folder is the group's.
    std::function<void(const SharedCopy&)> lay = {};
};

std::string failedIn(const char* step, Workstation& desk)
{
    return std::string(step) + " failed: " + desk.dialogs.takeShown().join(" | ").toStdString();
}

/// Converts books of the earlier edition, which the desk keeps in a folder of its own, into `target`, whose books the
/// other desk is then to use.
std::string convertEarlierBooks(Workstation& desk, const QString& target, QString& books)
{
    EarlierBooks earlier(QFileInfo(books).path() + "/Earlier");
    addJuneOfAnOperator(earlier);
    desk.dialogs.willAnswer({Answer::No});
    Conversion conversion(desk.session);
    if (!conversion.run(earlier.path(), target))
        return failedIn("conversion", desk) + conversion.failure().toStdString();
    books = target;
    return std::string();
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
         const StatementRun shown =
             opstmthtml(desk.session, ReportType::Statements, run,
                        DOI(desk.session).calcJibValues({.comp = firstCompany, .date = desk.workplace.today}));
         // One who may only read the books sees the statements; only their run is not stored, which he is told once.
         if (desk.session.dataDirectory().mayOnlyRead())
             return shown.aprintfiles.isEmpty() ? "no statements were shown" : failedIn("the statements' run", desk);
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
     },
     true},
    {"a scan",
     {},
     [](Workstation& desk, QString&) {
         fileAScan(desk, "FROM-A");
         return std::string();
     }},
    {"the automatic backup",
     {},
     [](Workstation& desk, QString&) { return AutoBackup(desk.session).makeBackup() ? "" : failedIn("backup", desk); },
     true},
    {"a complete backup and its restore",
     {},
     [](Workstation& desk, QString& books) {
         const QString folder = QFileInfo(books).path() + "/Backup";
         if (!makeFolders(folder)) return std::string("no folder for the backup");
         CompleteBackup backup(desk.session);
         if (!backup.backUpTo(folder)) return failedIn("backup", desk);
         return backup.restoreFrom(folder) ? "" : failedIn("restore", desk);
     },
     true},
    {"an automatic backup's restore",
     {},
     [](Workstation& desk, QString&) {
         AutoBackup backups(desk.session);
         if (!backups.makeBackup()) return failedIn("backup", desk);
         return backups.restoreBackup("20210715.zip") ? "" : failedIn("restore", desk);
     },
     true},
    {"Index",
     {},
     [](Workstation& desk, QString&) {
         IndexPack rebuild{desk.session};
         return rebuild.index("ALL") ? "" : failedIn("index", desk);
     },
     true},
    {"Pack",
     {},
     [](Workstation& desk, QString&) {
         IndexPack rebuild{desk.session};
         rebuild.bPack = true;
         return rebuild.index("ALL") ? "" : failedIn("pack", desk);
     },
     true},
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
     },
     true},
    {"the year's 1099s and their e-file",
     {},
     [](Workstation& desk, QString& books) {
         // The snapshot of the books that the screen of the run takes too.
         AutoBackup(desk.session).make1099Backup(snapshotName(books, "01", "2021"));
         RecordingPrinters printers;
         OldPrint oprint{desk.session, printers};
         desk.dialogs.willAnswer({Answer::Yes, Answer::Yes});
         const Year1099 year{.interests = desk.session.select(doi::table, {}, {doi::comp, doi::owner, doi::lnumber}),
                             .owners = desk.session.select(cust::table, {}, {cust::comp, cust::number}),
                             .vendors = desk.session.select(vendor::table, {}, {vendor::comp, vendor::number}),
                             .units = desk.session.select(unit::table)};
         const Run1099Services services{
             .getAlign = [](const AlignmentPrompt& prompt) { return AlignmentAnswer{.values = prompt.values}; }};
         const Run1099Result result = own1099(
             oprint,
             {.mcompnum = "01", .efile = true, .mcompid = "75-1234567", .minroyl = 10, .minrent = 600, .minoth = 600},
             year, services);
         return result.savedBatch.isEmpty() ? failedIn("1099 e-file", desk) : std::string();
     },
     true},
    {"the W-2s and their e-file",
     {},
     [](Workstation& desk, QString&) {
         // The snapshot of the books that the screen of the forms takes too.
         AutoBackup(desk.session).makeW2Backup("012021_W2.zip");
         RecordingPrinters printers;
         OldPrint oprint{desk.session, printers};
         Cursor totals(qtrytd::table.schema());
         totals.append().set(qtrytd::comp, "01").set(qtrytd::enumb, "0001").set(qtrytd::ytotpay, 1000);
         desk.dialogs.willAnswer({Answer::Yes});
         const W2Result result =
             payw2(oprint, {.mcompnum = "01", .mfid = "12-3456789", .msid = "OK-55", .paper = false, .efile = true},
                   totals, {});
         return result.savedBatch.isEmpty() ? failedIn("W-2 e-file", desk) : std::string();
     },
     true},
    {"the conversion into an existing folder of the group",
     [](const SharedCopy& copy) { QDir().mkpath(copy.root.filePath("Converted")); },
     [](Workstation& desk, QString& books) {
         return convertEarlierBooks(desk, QFileInfo(books).path() + "/Converted", books);
     }},
    {"the conversion into a new folder of the group",
     {},
     [](Workstation& desk, QString& books) {
         return convertEarlierBooks(desk, QFileInfo(books).path() + "/Converted", books);
     }},
    {"the conversion into a folder of the group within one of the desk's own",
     {},
     [](Workstation& desk, QString& books) {
         return convertEarlierBooks(desk, QFileInfo(books).path() + "/Own/Books", books);
     },
     false,
     [](const SharedCopy& copy) {
         // The desk's own folder, which the group may only pass through, and in it one that he gives the group as
         // the books' folder is, where the other desk left a table that only he may write.
         const QByteArray own = QFile::encodeName(copy.root.filePath("Own"));
         const QByteArray books = own + "/Books";
         const QByteArray table = books + "/VENDOR.DBF";
         struct stat shared {};
         ASSERT_EQ(::stat(QFile::encodeName(copy.books()).constData(), &shared), 0);
         ASSERT_EQ(::mkdir(own.constData(), 0755), 0);
         ASSERT_EQ(::chown(own.constData(), desks::deskA, desks::deskA), 0);
         ASSERT_EQ(::mkdir(books.constData(), 0), 0);
         ASSERT_EQ(::chown(books.constData(), desks::deskA, desks::sharedGroup), 0);
         ASSERT_EQ(::chmod(books.constData(), shared.st_mode & 07777), 0);
         QFile file(QFile::decodeName(table));
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         file.close();
         ASSERT_EQ(::chown(table.constData(), desks::deskB, desks::deskB), 0);
         ASSERT_EQ(::chmod(table.constData(), 0644), 0);
     }},
};

/// How the folder is shared: by its group alone, with the set-group bit, or by a default access list that gives the
/// group of each new file its rights (`setfacl -d -m u::rwx,g::rwx,o::r-x`), without the set-group bit.
struct FolderSharing {
    const char* name;
    mode_t mode;
    bool defaultList = false;
};

const FolderSharing folderSharings[] = {{"", 0775}, {", set-group bit", 02775}, {", default access list", 0775, true}};

/// Gives every folder in `root`, not `root` itself, the default access list of `sharing`, with `extra` entries, as
/// an administrator gives it to the books' folders: false where the file system keeps none.
bool giveDefaultLists(const QString& root, const FolderSharing& sharing, const std::vector<AclEntry>& extra = {})
{
    if (!sharing.defaultList) return true;
    std::vector<AclEntry> entries{{ownerEntry, 7, noId}};
    entries.insert(entries.end(), extra.begin(), extra.end());
    entries.push_back({groupEntry, 7, noId});
    if (!extra.empty()) entries.push_back({maskEntry, 7, noId});
    entries.push_back({otherEntry, 5, noId});
    QStringList folders;
    for (QDirIterator below(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
         below.hasNext();)
        folders << below.next();
    for (const QString& folder : folders)
        if (!QFileInfo(folder).isSymLink() && !setAcl(folder, entries, desks::defaultList)) return false;
    return true;
}

/// Gives `user` what the group may do with each file and folder in `root`, by an entry of his own in its access list;
/// the modes stay as they are.
void letDoAsTheGroup(const QString& root, uid_t user)
{
    for (QDirIterator entries(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                              QDirIterator::Subdirectories);
         entries.hasNext();) {
        const QFileInfo entry(entries.next());
        struct stat status {};
        if (entry.isSymLink() || ::stat(QFile::encodeName(entry.filePath()).constData(), &status) != 0) continue;
        const auto rights = [&](int shift) { return quint16((status.st_mode >> shift) & 7); };
        ASSERT_TRUE(setAcl(entry.filePath(), {{ownerEntry, rights(6), noId},
                                              {userEntry, rights(3), user},
                                              {groupEntry, rights(3), noId},
                                              {maskEntry, rights(3), noId},
                                              {otherEntry, rights(0), noId}}))
            << std::strerror(errno);
    }
}

TEST_F(SharedBooks, WhatOneDeskDoesTheOtherCanThenWriteWithOrWithoutTheSetGroupBit)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    for (const FolderSharing& sharing : folderSharings) {
        const mode_t folderMode = sharing.mode;
        for (const KindOfWork& kind : kindsOfWork) {
            SCOPED_TRACE(kind.name + std::string(sharing.name));
            const std::unique_ptr<SharedCopy> copy = copyForDesks(folderMode, kind.prepare);
            if (kind.lay) kind.lay(*copy);
            // The default list names one outside the group besides, who may then write whatever is made there.
            if (sharing.defaultList) letDoAsTheGroup(copy->root.path(), desks::outsider);
            if (!giveDefaultLists(copy->root.path(), sharing, {{userEntry, 7, desks::outsider}}))
                GTEST_SKIP() << "This file system keeps no access lists.";
            const bool listed = sharing.defaultList;
            QStringList listedFolders;
            for (QDirIterator below(copy->root.path(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
                 listed && below.hasNext();)
                listedFolders << below.next();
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
            if (listedFolders.contains(books))
                EXPECT_EQ(asDesk(desks::outsider, [&] { return desks::whatCannotBeWritten(books); }), "")
                    << "the user whom the default list names";
            if (!kind.again) continue;
            EXPECT_EQ(asDesk(deskB,
                             [&] {
                                 QString again = copy->books();
                                 Workstation desk(again, copy->program(), 3);
                                 return kind.work(desk, again);
                             }),
                      "")
                << "the other desk doing the same work again";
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
    // As a saved e-file batch takes the name that the user gives it.
    {"a file of the desk's renamed into the place of another",
     [](Workstation&, const QString& path) {
         const QString made = path + ".made";
         QFile file(made);
         if (!file.open(QIODevice::WriteOnly) || file.write("rewritten") != 9) return std::string("not made");
         file.close();
         try {
             renameInPlaceOf(made, path);
             return std::string();
         } catch (const Error& refusal) {
             QFile::remove(made);
             return refusal.message().toStdString();
         }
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

/// What `user` may open for reading of the files in `folder` and below: empty when none.
std::string whatCanBeRead(uid_t user, const QString& folder)
{
    return asDesk(user, [&] {
        std::string read;
        QDirIterator entries(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString path = entries.next();
            const int opened = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (opened >= 0) read += path.toStdString() + "\n";
            if (opened >= 0) ::close(opened);
        }
        return read;
    });
}

/// Tells each file in `folder` (or in a folder whose name begins as its name does, where the copy is staged) that was
/// written while it gave the group or others a right beyond `allowed`: a reader who opened it then could read all
/// that followed.
class WatchingDisk : public Disk {
public:
    WatchingDisk(QString folder, mode_t allowed) : folder_(std::move(folder)), allowed_(allowed) { Disk::use(this); }
    WatchingDisk(const WatchingDisk&) = delete;
    WatchingDisk& operator=(const WatchingDisk&) = delete;
    ~WatchingDisk() override { Disk::use(nullptr); }

    qint64 write(const QString& path, int descriptor, Offset offset, std::string_view bytes) override
    {
        struct stat status {};
        const QString file = QFileInfo(QString("/proc/self/fd/%1").arg(descriptor)).symLinkTarget();
        // The marks of a conversion say only which folder is whose, for any workstation's start to read. A file made
        // without a name and then linked into place keeps its first name in /proc, so the name it was written by
        // counts.
        const bool mark = file.endsWith(".RUN") || path.endsWith(".RUN");
        if (file.startsWith(folder_) && !mark && ::fstat(descriptor, &status) == 0 &&
            (status.st_mode & 077 & ~allowed_) != 0 && !open_.contains(file))
            open_ << file;
        return Disk::write(path, descriptor, offset, bytes);
    }
    /// Empty when none was.
    std::string openToOthers() const
    {
        return open_.isEmpty() ? std::string()
                               : "written while others could read it: " + open_.join(", ").toStdString();
    }

private:
    QString folder_;
    mode_t allowed_;
    QStringList open_;
};

struct CopyOfBooks {
    const char* name;
    /// Copies the desk's books into `folder`, which exists; answers the fault, or nothing.
    std::function<std::string(Workstation& desk, const QString& folder)> copy;
    bool areBooks = true;  ///< The copy opens as books, and the desk writes in it.
    bool hasLockFile = true;
};

const std::vector<CopyOfBooks> copiesOfBooks{
    {"Create New Data Directory",
     [](Workstation& desk, const QString& folder) {
         return copyMasterFiles(desk.session, folder, [](const QString&) {}) ? "" : failedIn("copy", desk);
     }},
    {"Create Copy of Data Directory",
     [](Workstation& desk, const QString& folder) {
         return copyAllFiles(desk.session, folder, [](const QString&) {}) ? "" : failedIn("copy", desk);
     }},
    {"a complete backup",
     [](Workstation& desk, const QString& folder) {
         return CompleteBackup(desk.session).backUpTo(folder) ? "" : failedIn("backup", desk);
     },
     false},
    {"the conversion of the earlier edition's books",
     [](Workstation& desk, const QString& folder) {
         EarlierBooks earlier(QFileInfo(folder).path() + "/Earlier");
         addJuneOfAnOperator(earlier);
         for (QDirIterator files(earlier.path(), QDir::Files); files.hasNext();)
             ::chmod(QFile::encodeName(files.next()).constData(), 0600);
         desk.dialogs.willAnswer({Answer::No});
         Conversion conversion(desk.session);
         return conversion.run(earlier.path(), folder)
                    ? ""
                    : failedIn("conversion", desk) + conversion.failure().toStdString();
     }},
    {"an export of a table",
     [](Workstation& desk, const QString& folder) {
         const ExportRequest vendors{.source = desk.session.dataDirectory().path() + "/VENDOR.DBF",
                                     .fields = {"NUMBER", "NAME"}};
         const auto refusal = exportToFile(desk.session, vendors, folder + "/VENDORS.DBF", ExportKind::Table2x, ',');
         return refusal ? refusal->toStdString() : std::string();
     },
     false, false},
};

TEST_F(SharedBooks, PrivateBooksCopiedEachWayStayPrivateAlsoInAFolderOfTheGroup)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    // Books whose tables only their owner may read, or the group only, in the folder of the group.
    for (const auto& [tables, allowed] : {std::pair<mode_t, mode_t>{0600, 0}, {0640, 070}}) {
        for (const bool groupFolder : {true, false}) {
            for (const CopyOfBooks& way : copiesOfBooks) {
                SCOPED_TRACE(way.name +
                             std::string(groupFolder ? ", in a folder of the group" : ", in his own folder") +
                             (tables == 0600 ? "" : ", books that the group may read"));
                const std::unique_ptr<SharedCopy> copy = copyForDesks(0775, {});
                for (QDirIterator files(copy->books(), QDir::Files); files.hasNext();) {
                    const QByteArray file = QFile::encodeName(files.next());
                    ASSERT_EQ(::chown(file.constData(), deskA, desks::sharedGroup), 0);
                    ASSERT_EQ(::chmod(file.constData(), tables), 0);
                }
                const QString target = copy->root.filePath("Copy");
                ASSERT_TRUE(QDir().mkpath(target));
                ASSERT_EQ(
                    ::chown(QFile::encodeName(target).constData(), deskA, groupFolder ? desks::sharedGroup : deskA), 0);
                ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), groupFolder ? 0775 : 0755), 0);
                EXPECT_EQ(asDesk(deskA,
                                 [&] {
                                     QString books = copy->books();
                                     Workstation desk(books, copy->program(), 2);
                                     const WatchingDisk watching(target, allowed);
                                     const std::string fault = way.copy(desk, target);
                                     return fault.empty() ? watching.openToOthers() : fault;
                                 }),
                          "");
                EXPECT_EQ(QFileInfo::exists(target + "/TALVO.LCK"), way.hasLockFile);
                EXPECT_FALSE(QDir(target).isEmpty());
                if (way.areBooks)
                    EXPECT_EQ(asDesk(deskA,
                                     [&] {
                                         Workstation desk(target, copy->program(), 2);
                                         MasterFiles(desk.session.dataDirectory()).addVendor("A0001");
                                         return std::string();
                                     }),
                              "");
                EXPECT_EQ(whatCanBeRead(desks::outsider, target), "");
                if (tables == 0600) EXPECT_EQ(whatCanBeRead(deskB, target), "");
            }
        }
    }
}

TEST_F(SharedBooks, APackOrIndexByOneOutsideTheGroupWhomEntriesLetWriteLeavesTheBooksTheGroupsToWrite)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    for (const FolderSharing& sharing : folderSharings) {
        for (const char* name : {"Index", "Pack"}) {
            SCOPED_TRACE(name + std::string(sharing.name));
            const KindOfWork& kind = *std::ranges::find_if(
                kindsOfWork, [&](const KindOfWork& each) { return each.name == std::string(name); });
            const std::unique_ptr<SharedCopy> copy = copyForDesks(sharing.mode, {});
            // The folder and every file in it let him write by an entry of his own, as the group may.
            const AclEntry his{userEntry, 7, desks::outsider};
            letDoAsTheGroup(copy->root.path(), desks::outsider);
            if (!giveDefaultLists(copy->root.path(), sharing, {his})) GTEST_SKIP() << "No default access lists.";
            EXPECT_EQ(asDesk(desks::outsider,
                             [&] {
                                 QString books = copy->books();
                                 Workstation desk(books, copy->program(), 4);
                                 return kind.work(desk, books);
                             }),
                      "");
            EXPECT_EQ(asDesk(deskB, [&] { return whatTheOtherDeskCannotDo(copy->books(), copy->program()); }), "");
            EXPECT_EQ(asDesk(deskA, [&] { return desks::whatCannotBeWritten(copy->books()); }), "");
        }
    }
}

// One outside the group, whom entries of the access lists let do what the group may in its folder (which has no
// set-group bit), makes new books there by each way of making them: a colleague of the group then opens and writes
// them.
TEST_F(SharedBooks, BooksThatOneOutsideTheGroupMakesInItsFolderAreTheGroupsToWrite)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    for (const char* name : {"Create New Data Directory", "the conversion into an existing folder of the group",
                             "the conversion into a new folder of the group"}) {
        SCOPED_TRACE(name);
        const KindOfWork& kind =
            *std::ranges::find_if(kindsOfWork, [&](const KindOfWork& each) { return each.name == std::string(name); });
        const std::unique_ptr<SharedCopy> copy = copyForDesks(0775, kind.prepare);
        letDoAsTheGroup(copy->root.path(), desks::outsider);
        ASSERT_TRUE(setAcl(copy->root.path(), {{ownerEntry, 7, noId},
                                               {userEntry, 7, desks::outsider},
                                               {groupEntry, 7, noId},
                                               {maskEntry, 7, noId},
                                               {otherEntry, 5, noId}}));
        const std::string done = asDesk(desks::outsider, [&] {
            QString books = copy->books();
            Workstation desk(books, copy->program(), 4);
            const std::string fault = kind.work(desk, books);
            return fault.empty() ? "books:" + books.toStdString() : fault;
        });
        ASSERT_TRUE(done.starts_with("books:")) << done;
        const QString books = QString::fromStdString(done.substr(6));
        EXPECT_EQ(asDesk(deskB, [&] { return whatTheOtherDeskCannotDo(books, copy->program()); }), "");
    }
}

/// A file of the books that work writes whole in the place of an earlier one.
struct BooksWriter {
    const char* file;
    /// The work, done at a desk: answers the fault, or nothing.
    std::function<std::string(Workstation& desk)> write;
};

std::string exportedLetters(Workstation& desk)
{
    std::array<bool, 12> codes{};
    codes[0] = true;
    b_Mail mails(desk.session);
    return mails.codesToTextFile(codes, "LETTERS") == 1 ? "" : "no letter exported";
}

std::string listedFaults(Workstation& desk, const char* kind)
{
    SanityErrors errors(desk.session, kind);
    errors.write("Company 01 Owner 00030 -- Missing Zip Code.");
    return std::string();
}

const std::vector<BooksWriter> booksWriters{
    {"LETTERS.dbf", exportedLetters},
    {"LETTERS.txt", exportedLetters},
    {"Err1099.txt", [](Workstation& desk) { return listedFaults(desk, SanityErrors::forms1099); }},
    {"ErrW2.txt", [](Workstation& desk) { return listedFaults(desk, SanityErrors::formsW2); }},
};

struct stat statusOf(const QString& path)
{
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status;
}

/// Every file of the books but the lock file, whose journal a refused write may begin and end.
std::map<QString, QByteArray> booksFiles(const QString& books)
{
    std::map<QString, QByteArray> files = folderContents(books);
    files.erase("TALVO.LCK");
    return files;
}

TEST_F(SharedBooks, AFileOfTheBooksThatWorkReplacesKeepsItsGroupAndAccessListAndAReadOnlyOneLeavesAllAsItWas)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    createTable(session.dataDirectory(), mail::table);
    addRow(mail::table, {{mail::m_id, 1}, {mail::name, "ACME"}, {mail::code, 1}});
    session.closeTables();
    const std::unique_ptr<SharedCopy> copy = copyForDesks(02775, {});
    const QString books = copy->books();
    const auto written = [&](uid_t user, const BooksWriter& writer) {
        return asDesk(user, [&] {
            Workstation desk(books, copy->program(), user == deskA ? 2 : 3);
            return writer.write(desk);
        });
    };
    const auto give = [](const QString& path, uid_t owner, mode_t mode) {
        EXPECT_EQ(::chown(QFile::encodeName(path).constData(), owner, desks::sharedGroup), 0);
        EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    };
    for (const BooksWriter& writer : booksWriters) {
        SCOPED_TRACE(writer.file);
        const QString path = books + '/' + writer.file;
        ASSERT_EQ(written(deskB, writer), "");
        ASSERT_TRUE(QFile::exists(path));

        // The other member's file, which the group may write: replaced whole, with its group and rights.
        give(path, deskB, 0660);
        const ino_t before = statusOf(path).st_ino;
        EXPECT_EQ(written(deskA, writer), "");
        EXPECT_NE(statusOf(path).st_ino, before);
        EXPECT_EQ(statusOf(path).st_gid, desks::sharedGroup);
        EXPECT_EQ(statusOf(path).st_mode & 07777, 0660);
        EXPECT_EQ(written(deskB, writer), "");

        // One that its owner gave this desk alone beside him, by an entry of the access list.
        give(path, deskB, 0640);
        ASSERT_TRUE(setAcl(path, {{ownerEntry, 6, noId},
                                  {userEntry, 6, deskA},
                                  {groupEntry, 4, noId},
                                  {maskEntry, 6, noId},
                                  {otherEntry, 0, noId}}))
            << std::strerror(errno);
        EXPECT_EQ(written(deskA, writer), "");
        const std::vector<AclEntry> kept = aclOf(path);
        EXPECT_THAT(kept, testing::Contains(AclEntry{userEntry, 6, deskA}));
        EXPECT_THAT(kept, testing::Contains(AclEntry{groupEntry, 4, noId}));
        EXPECT_EQ(written(deskB, writer), "");

        // One that the desk's own user made read-only: refused in words, and no file of the books changes.
        give(path, deskA, 0444);
        const std::map<QString, QByteArray> earlier = booksFiles(books);
        EXPECT_THAT(written(deskA, writer), testing::HasSubstr("is read-only for this user"));
        EXPECT_THAT(changedFiles(books, earlier), testing::ElementsAre("TALVO.LCK"));
        EXPECT_EQ(statusOf(path).st_mode & 07777, 0444);
        give(path, deskA, 0664);
        EXPECT_EQ(written(deskB, writer), "") << "the other desk writing after it";
    }
}

TEST_F(SharedBooks, ARestoreReadsABackupInAFolderThatTheUserMayOnlyReadAndRefusesOneCutOffAsItWasMade)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    const std::unique_ptr<SharedCopy> copy = copyForDesks(02775, {});
    const QString books = copy->books();
    const QString backup = copy->root.filePath("Backup");
    const auto hasVendor = [](Workstation& desk, const char* number) {
        return desk.session.locate(vendor::table, vendor::number == number).has_value();
    };
    // Desk A backs up into a folder of his own, which the group may read and not write, then works on.
    ASSERT_EQ(asDesk(deskA,
                     [&]() -> std::string {
                         Workstation desk(books, copy->program(), 2);
                         if (::mkdir(QFile::encodeName(backup).constData(), 0755) != 0) return "no folder";
                         if (!CompleteBackup(desk.session).backUpTo(backup)) return failedIn("backup", desk);
                         MasterFiles(desk.session.dataDirectory()).addVendor("AFTER");
                         return std::string();
                     }),
              "");
    ASSERT_NE(asDesk(deskB, [&] { return desks::whatCannotBeWritten(backup); }), "")
        << "the other desk may write the backup";
    std::map<QString, QByteArray> backedUp = folderContents(backup);
    EXPECT_EQ(asDesk(deskB,
                     [&]() -> std::string {
                         Workstation desk(books, copy->program(), 3);
                         if (!CompleteBackup(desk.session).restoreFrom(backup)) return failedIn("restore", desk);
                         return hasVendor(desk, "AFTER") ? "the books were not restored" : "";
                     }),
              "");
    EXPECT_THAT(changedFiles(backup, backedUp), testing::IsEmpty());
    EXPECT_EQ(asDesk(deskA, [&] { return whatTheOtherDeskCannotDo(books, copy->program()); }), "");

    // Desk A backs up again, and is cut off as the tables take their places there.
    EXPECT_EQ(asDesk(deskA,
                     [&]() -> std::string {
                         Workstation desk(books, copy->program(), 2);
                         MasterFiles(desk.session.dataDirectory()).addVendor("LATER");
                         const FatalDisk dies(1, FatalDisk::Counted::Renames);
                         CompleteBackup(desk.session).backUpTo(backup);
                         return "the backup was not cut off";
                     }),
              "");
    QFile lock(backup + "/TALVO.LCK");
    ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
    ASSERT_NE(lock.read(16).mid(8), QByteArray(8, '\0')) << "no way back in the lock file";
    lock.close();
    backedUp = folderContents(backup);
    EXPECT_EQ(asDesk(deskB,
                     [&]() -> std::string {
                         Workstation desk(books, copy->program(), 3);
                         if (CompleteBackup(desk.session).restoreFrom(backup)) return "restored";
                         const QString said = desk.dialogs.takeShown().join('\n');
                         if (!said.contains("was cut off before it was finished") ||
                             !said.contains("No files have been restored"))
                             return said.toStdString();
                         return hasVendor(desk, "LATER") ? "" : "the books were changed";
                     }),
              "");
    EXPECT_THAT(changedFiles(backup, backedUp), testing::IsEmpty());
    EXPECT_EQ(asDesk(deskA, [&] { return whatTheOtherDeskCannotDo(books, copy->program()); }), "");
}

/// The values of the rows of a cursor, a line each: an empty one (blank, zero) as nothing, as a report prints it.
std::string rowsOf(const Cursor& rows)
{
    QString all;
    for (const Record& row : rows) {
        for (const Field& field : rows.schema().fields()) {
            const Value value = row.value(field);
            all += (value.isEmpty() ? QString() : value.text()) + '|';
        }
        all += '\n';
    }
    return all.toStdString();
}

/// What each report that works out and stores its figures shows for `comp` on `date`, in the order run: the balance
/// sheet, the profit and loss, the wells' profit and loss by working and by company interest, the wells' costs, the
/// interests in suspense and prepaid, the owners' and vendors' year, the payroll's quarter.
std::string reportsOf(DataSession& session, const QString& comp, QDate date)
{
    const ParamObject month{
        .comp = comp, .date = date, .begDate = QDate(date.year(), date.month(), 1), .endDate = date};
    std::string shown = rowsOf(getReport_Balance(session, comp, date));
    shown += rowsOf(GL(session).calcBalances(month).rows);
    shown += rowsOf(getReport_Well_PL(session, month, {.comp = comp}, {}).rows);
    shown += rowsOf(getReport_Well_PL(session, month, {.comp = comp}, {.companyInterest = true}).rows);
    shown += rowsOf(AFE(session).calcBalances(month, {.useLtdFromOE = true}).rows);
    JIB jib(session);
    const JibValues values = jib.calcJibValues(month);
    shown += rowsOf(values.interests) + rowsOf(values.owners);
    shown += rowsOf(jib.getReport_NonReleasedSummary(values.interests, {}));
    shown += rowsOf(DOI(session).getReport_Prepay(month, true));
    shown += rowsOf(Vendors(session).calcBalances(month));
    const QString quarter = QString::number((date.month() - 1) / 3 + 1);
    shown +=
        rowsOf(Employees(session).updateQtrYtd({.comp = comp, .qtr = quarter, .year = QString::number(date.year())}));
    return shown;
}

// One who may only read the books runs every report that works its figures out afresh: on fresh books, and after a
// colleague ran them for another date, he sees what she sees for his date, and not a byte of the books changes.
TEST_F(SharedBooks, OneWhoMayOnlyReadSeesEachReportsFiguresAsAColleagueDoesAndTheBooksStayAsTheyWere)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    // The well's oil of March, which its profit and loss shares by the interests of the division of interest.
    Record sale = table(tran::table).blank().set(tran::comp, firstCompany).set(tran::lease, "WELL1");
    sale.set(tran::tran_code, TranCode::GL).set(tran::trandt, QDate(2021, 3, 20)).set(tran::status, 1);
    sale.set(tran::tran_id, 900003).set(tran::glnum, "30100").set(tran::cd, side::credit).set(tran::gltranamt, 500);
    sale.set(tran::prod, product::oil).set(tran::produnits, 50).set(tran::proddt, QDate(2021, 3, 1));
    table(tran::table).append(sale);
    Record account = table(afe::table).blank().set(afe::comp, firstCompany).set(afe::afenumber, "WELL1");
    table(afe::table).append(account.set(afe::afenum, "30100").set(afe::afedesc, "Oil Sales"));
    session.closeTables();
    const std::unique_ptr<SharedCopy> copy = copyForDesks(02775, {});
    const QString books = copy->books();
    const QString comp = firstCompany;
    const QDate his(2021, 3, 31);
    const QDate hers(2021, 1, 31);
    const auto run = [&](uid_t user, QDate date, bool readOnly) {
        return asDesk(user, [&]() -> std::string {
            Workstation desk(books, copy->program(), user == deskA ? 2 : 3);
            if (desk.session.dataDirectory().mayOnlyRead() != readOnly) return "not the desk meant";
            return "rows:" + reportsOf(desk.session, comp, date);
        });
    };
    ASSERT_EQ(asDesk(deskA,
                     [&] {
                         const Workstation desk(books, copy->program(), 2);
                         static_cast<void>(desk.session.dataDirectory().open("GLMHED.DBF"));
                         return std::string();
                     }),
              "");
    desks::leaveTo(deskA, books);
    const std::map<QString, QByteArray> fresh = folderContents(books);
    const std::string onFreshBooks = run(deskB, his, true);
    ASSERT_TRUE(onFreshBooks.starts_with("rows:")) << onFreshBooks;
    EXPECT_THAT(changedFiles(books, fresh), testing::IsEmpty());

    const std::string herOtherDate = run(deskA, hers, false);
    ASSERT_TRUE(herOtherDate.starts_with("rows:")) << herOtherDate;
    EXPECT_NE(herOtherDate, onFreshBooks) << "the two dates show the same figures, and tell nothing apart";
    const std::map<QString, QByteArray> afterHers = folderContents(books);
    EXPECT_EQ(run(deskB, his, true), onFreshBooks) << "after a colleague ran them for another date";
    EXPECT_THAT(changedFiles(books, afterHers), testing::IsEmpty());
    EXPECT_EQ(run(deskA, his, false), onFreshBooks) << "as the colleague sees them";
}

// Each change that one who may only read the books tries beside a commit is refused once, in the words he was told as
// they opened: a table held for itself, the kept folders of the backups and the scans, a file he names among the
// books. A list that a desk who may write the books cannot replace is refused in its own words, as a plain refusal.
TEST_F(SharedBooks, OneWhoMayOnlyReadIsRefusedEachOtherChangeOnceInHisWords)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    const std::unique_ptr<SharedCopy> copy = copyForDesks(02775, {});
    const QString books = copy->books();
    ASSERT_EQ(asDesk(deskA,
                     [&] {
                         const Workstation desk(books, copy->program(), 2);
                         static_cast<void>(desk.session.dataDirectory().open("GLMHED.DBF"));
                         return std::string();
                     }),
              "");
    desks::leaveTo(deskA, books);
    const std::map<QString, QByteArray> before = folderContents(books);
    EXPECT_EQ(asDesk(deskB,
                     [&]() -> std::string {
                         Workstation desk(books, copy->program(), 3);
                         std::string faults;
                         const auto toldOnce = [&](const char* what, const QStringList& shown) {
                             if (shown.size() != 1 || !shown[0].startsWith(readOnlyBooks))
                                 faults += std::string(what) + ": " + shown.join(" / ").toStdString() + "\n";
                         };
                         const auto refused = [&](const char* what, const std::function<void()>& change) {
                             QStringList shown;
                             try {
                                 change();
                             } catch (const Error& error) {
                                 shown << error.message();
                             }
                             shown << desk.dialogs.takeShown();
                             toldOnce(what, shown);
                         };
                         refused("a table held for itself", [&] {
                             if (openTablesX(desk.session, {paytran::table},
                                             "File Paytran.dbf cannot be opened for Exclusive use."))
                                 throw Error("it was held");
                         });
                         refused("the automatic backup", [&] { AutoBackup(desk.session).makeBackup(); });
                         refused("the system backup", [&] { AutoBackup(desk.session).makeSysBackup(); });
                         refused("a scan", [&] { fileAScan(desk, "FROM-B"); });
                         refused("a note", [&] { NoteFile(books, "VENDOR 00100").write("Called about it."); });
                         refused("a saved report named in the books", [&] {
                             if (const auto refusal =
                                     OutsideFile::refusal(desk.workplace, QDir(books).filePath("March.rpz")))
                                 throw Error(*refusal);
                         });
                         return faults;
                     }),
              "");
    EXPECT_THAT(changedFiles(books, before), testing::IsEmpty());
    // The desk that may write the books, and not the list of their 1099s' faults, which another left read-only.
    ASSERT_TRUE(desks::layFile(QDir(books).filePath("Err1099.txt"), "an earlier list").empty());
    ::chmod(QFile::encodeName(QDir(books).filePath("Err1099.txt")).constData(), 0444);
    EXPECT_EQ(asDesk(deskA,
                     [&]() -> std::string {
                         try {
                             judgeWholeFile(QDir(books).filePath("Err1099.txt"));
                         } catch (const FileNotWritten& refused) {
                             return refused.message().contains("Err1099.txt") ? "" : refused.message().toStdString();
                         }
                         return "it was not refused";
                     }),
              "");
}

/// The federal forms of the pay week's quarter and year, as the desk writes them: each file's name and bytes, after
/// the folder that they were written to.
std::string federalFormsOf(Workstation& desk, const QString& books)
{
    const QString quarter = b_Employees::getQtr(paidWeekDay);
    const QString year = QString::number(paidWeekDay.year());
    const Cursor quarterRows = Employees(desk.session).updateQtrYtd({.comp = "01", .qtr = quarter, .year = year});
    const QuarterFiles quarterly =
        payeoq_941(desk.session, quarterRows, {.selection = {.comp = "01"}, .quarter = quarter.toInt(), .year = 2021});
    const Cursor yearRows = Employees(desk.session).updateQtrYtd({.comp = "01", .qtr = "0", .year = year});
    const QString annual = payeoy_940(desk.session, yearRows, {.selection = {.comp = "01"}, .year = 2021});
    if (quarterly.form941.isEmpty() || annual.isEmpty())
        return "not written: " + desk.dialogs.takeShown().join(" / ").toStdString();
    const FormFolders folders(desk.session);
    const QString folder = QFileInfo(folders.writtenPath(annual)).path();
    std::string written = "in the books: " + std::string(folder == books ? "yes" : "no") + "\n";
    if (folder != books) {
        struct stat status {};
        ::stat(QFile::encodeName(folder).constData(), &status);
        written += QString("mode %1, owner %2\n").arg(status.st_mode & 07777, 0, 8).arg(status.st_uid).toStdString();
    }
    for (const QString& name : QDir(folder).entryList({"*941*", "*940*"}, QDir::Files, QDir::Name))
        written += name.toStdString() + ":\n" + fileContent(QDir(folder).filePath(name)).toStdString() + "\n";
    return written;
}

// One who may only read the books gets the Forms 941 and 940 that a colleague who may write them saves, byte for byte,
// written to a folder of his own that no one else may read, and not a byte of the books changes.
TEST_F(SharedBooks, OneWhoMayOnlyReadGetsTheFederalFormsAColleagueSavesInAFolderOfHisOwn)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    const std::unique_ptr<SharedCopy> copy = copyWithAPaidQuarter();
    const QString books = copy->books();
    desks::leaveTo(deskA, books);
    const std::map<QString, QByteArray> before = folderContents(books);
    const auto formsOf = [&](uid_t user) {
        return asDesk(user, [&]() -> std::string {
            Workstation desk(books, copy->program(), user == deskA ? 2 : 3);
            return "forms:" + federalFormsOf(desk, books);
        });
    };
    const std::string his = formsOf(deskB);
    ASSERT_TRUE(his.starts_with("forms:in the books: no\nmode 700, owner " + std::to_string(deskB) + "\n")) << his;
    EXPECT_THAT(changedFiles(books, before), testing::IsEmpty());
    EXPECT_EQ(formsOf(deskB), his) << "again, in the same words";
    EXPECT_THAT(changedFiles(books, before), testing::IsEmpty());

    const std::string hers = formsOf(deskA);
    ASSERT_TRUE(hers.starts_with("forms:in the books: yes\n")) << hers;
    const std::string hisForms = his.substr(his.find("F940_"));
    EXPECT_EQ(hers.substr(hers.find("F940_")), hisForms);
    EXPECT_THAT(hisForms, testing::HasSubstr("F941_01_21_4.xfdf:"));
    EXPECT_THAT(hisForms, testing::HasSubstr("F941b_01_21_4.xfdf:"));
    EXPECT_THAT(hisForms, testing::HasSubstr("f941_01_21_4.pdf:\n%PDF-1.4 the IRS's blank f941_22.pdf"));
}

/// What a desk that may not add names to the books' folder is told of it.
constexpr char noNewNames[] = "You may change these books, but not add files or folders to their folder";

// A desk that may write every table and the lock file, in a folder of another that it may not add names to, saves its
// entries and changes a key code, and each work that would make a name there is refused once, in words that say what
// it may not do and whom to ask, not that it may only read the books: nothing changes but the entries, and nothing is
// left behind.
TEST_F(SharedBooks, ADeskThatMayWriteTheTablesButNotAddNamesToTheirFolderIsToldSoOnceForEachWork)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    const std::unique_ptr<SharedCopy> copy = copyWithAPaidQuarter();
    const QString books = copy->books();
    // The folder is desk A's alone to add to; every file in it anyone's to write.
    ASSERT_EQ(::chown(QFile::encodeName(books).constData(), deskA, desks::sharedGroup), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(books).constData(), 0755), 0);
    for (const QString& name : QDir(books).entryList(QDir::Files | QDir::Hidden)) {
        const QByteArray file = QFile::encodeName(QDir(books).filePath(name));
        ASSERT_EQ(::chown(file.constData(), deskA, desks::sharedGroup), 0);
        ASSERT_EQ(::chmod(file.constData(), 0666), 0);
    }
    const QStringList names = QDir(books).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(asDesk(deskB,
                     [&]() -> std::string {
                         Workstation desk(books, copy->program(), 3);
                         if (desk.session.dataDirectory().mayOnlyRead()) return "the desk may only read";
                         std::string faults;
                         const auto toldOnce = [&](const char* what, const std::function<void()>& work) {
                             QStringList shown;
                             try {
                                 work();
                             } catch (const Error& error) {
                                 shown << error.message();
                             }
                             shown << desk.dialogs.takeShown();
                             if (shown.size() != 1 || !shown[0].contains(noNewNames) ||
                                 shown[0].contains(readOnlyBooks) || !shown[0].contains(books))
                                 faults += std::string(what) + ": " + shown.join(" / ").toStdString() + "\n";
                         };
                         MasterFiles(desk.session.dataDirectory()).addVendor("B0001");
                         // An owner without notes takes his new number without a folder of notes made for it.
                         const bool changed = changeKeyCode(desk.session, {CodeKind::Owner, "01", "00010", "00040"});
                         if (const QStringList told = desk.dialogs.takeShown();
                             !changed || told != QStringList{"Key Code Change complete."})
                             faults += "the key code change: " + told.join(" / ").toStdString() + "\n";
                         toldOnce("a note", [&] { NoteFile(books, "VENDOR 00100").write("Called about it."); });
                         toldOnce("a scan", [&] { fileAScan(desk, "FROM-B"); });
                         toldOnce("the automatic backup", [&] { AutoBackup(desk.session).makeBackup(); });
                         toldOnce("the system backup", [&] { AutoBackup(desk.session).makeSysBackup(); });
                         toldOnce("Index", [&] { IndexPack(desk.session).index("ALL"); });
                         toldOnce("Pack", [&] {
                             IndexPack rebuild{desk.session};
                             rebuild.bPack = true;
                             rebuild.index("ALL");
                         });
                         toldOnce("a saved report", [&] {
                             OutsideFile(desk.workplace, QDir(books).filePath("March.rpz")).write("a saved report");
                         });
                         toldOnce("the Form 941", [&] {
                             const QString quarter = b_Employees::getQtr(paidWeekDay);
                             const Cursor rows =
                                 Employees(desk.session)
                                     .updateQtrYtd(
                                         {.comp = "01", .qtr = quarter, .year = QString::number(paidWeekDay.year())});
                             payeoq_941(desk.session, rows,
                                        {.selection = {.comp = "01"}, .quarter = quarter.toInt(), .year = 2021});
                         });
                         return faults;
                     }),
              "");
    // The entries are saved, and nothing is left behind: no name, no way back in the lock file.
    EXPECT_EQ(QDir(books).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), names);
    QFile lock(books + "/TALVO.LCK");
    ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
    EXPECT_EQ(lock.read(16).mid(8), QByteArray(8, '\0')) << "a way back in the lock file";
    EXPECT_EQ(asDesk(deskA,
                     [&]() -> std::string {
                         Workstation desk(books, copy->program(), 2);
                         if (!desk.session.locate(vendor::table, vendor::number == "B0001"))
                             return "the vendor was not saved";
                         return desk.session.locate(cust::table, cust::number == "00040")
                                    ? ""
                                    : "the owner was not renumbered";
                     }),
              "");
}

// An index that does not agree with its table is told to one who may only read without sending him to rebuild it,
// which he cannot; the desk that may write is told to, as before.
TEST_F(SharedBooks, OneWhoMayOnlyReadIsNotToldToRebuildAnIndex)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    const std::unique_ptr<SharedCopy> copy = copyForDesks(02775, {});
    const QString books = copy->books();
    const auto toldAs = [&](uid_t desk) {
        return asDesk(desk, [&]() -> std::string {
            const Workstation at(books, copy->program(), 2);
            try {
                at.session.dataDirectory().open("GLMHED.DBF").checkIndex();
            } catch (const TableError& error) {
                return error.message().toStdString();
            }
            return "the index was taken as sound";
        });
    };
    ASSERT_EQ(toldAs(deskA), "the index was taken as sound");
    desks::leaveTo(deskA, books);
    {
        QFile index(books + "/GLMHED.CDX");
        ASSERT_TRUE(index.open(QIODevice::ReadWrite) && index.write(QByteArray(16, '\0')) == 16);
    }
    const QString path = books + "/GLMHED.CDX";
    EXPECT_EQ(toldAs(deskB), ("Index file '" + path +
                              "' is damaged. A user who may change these books can rebuild it "
                              "with Tools, Index.")
                                 .toStdString());
    EXPECT_EQ(toldAs(deskA), ("Index file '" + path + "' is damaged. Use Tools, Index to rebuild it.").toStdString());
}

TEST_F(SharedBooks, AUserWhoMayOnlyReadTheBooksIsRefusedEachChangeOnceInWordsAndCopiesThemIntoAFolderOfHisOwn)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    const QStringList refused{"the month and its update",
                              "a pay run",
                              "Index",
                              "Pack",
                              "Expand",
                              "a key code change",
                              "the year's 1099s and their e-file",
                              "the W-2s and their e-file"};
    const QStringList copied{"Create New Data Directory", "Create Copy of Data Directory"};
    for (const KindOfWork& kind : kindsOfWork) {
        if (!refused.contains(kind.name) && !copied.contains(kind.name)) continue;
        SCOPED_TRACE(kind.name);
        const std::unique_ptr<SharedCopy> copy = copyForDesks(02775, kind.prepare);
        const QString books = copy->books();
        // Desk A opens a table of the books, which lays their lock file, and keeps them his to write.
        ASSERT_EQ(asDesk(deskA,
                         [&] {
                             const Workstation desk(books, copy->program(), 2);
                             static_cast<void>(desk.session.dataDirectory().open("GLMHED.DBF"));
                             return std::string();
                         }),
                  "");
        ASSERT_TRUE(QFile::exists(books + "/TALVO.LCK"));
        desks::leaveTo(deskA, books);
        const std::map<QString, QByteArray> before = folderContents(books);
        const std::string done = asDesk(deskB, [&]() -> std::string {
            QString used = books;
            Workstation desk(used, copy->program(), 3);
            if (!desk.session.dataDirectory().mayOnlyRead()) return "the books are not read-only for this desk";
            const std::string fault = kind.work(desk, used);
            return fault.empty() ? "books:" + used.toStdString() : fault;
        });
        if (refused.contains(kind.name)) {
            EXPECT_THAT(done, testing::HasSubstr(readOnlyBooks));
            EXPECT_EQ(QString::fromStdString(done).count(readOnlyBooks), 1) << done;
        } else {
            ASSERT_TRUE(done.starts_with("books:")) << done;
            const QString made = QString::fromStdString(done.substr(6));
            EXPECT_TRUE(QFile::exists(made + "/GL.DBF"));
            EXPECT_EQ(asDesk(deskB, [&] { return whatTheOtherDeskCannotDo(made, copy->program()); }), "")
                << "his own copy of the books";
        }
        EXPECT_THAT(changedFiles(books, before), testing::IsEmpty());
        // The desk that may write them does the work after him, and then writes every kind of file there.
        if (refused.contains(kind.name))
            EXPECT_EQ(asDesk(deskA,
                             [&] {
                                 QString again = books;
                                 Workstation desk(again, copy->program(), 2);
                                 return kind.work(desk, again);
                             }),
                      "");
        EXPECT_EQ(asDesk(deskA, [&] { return whatTheOtherDeskCannotDo(books, copy->program()); }), "")
            << "the desk that may write them, after";
    }
}

}  // namespace
}  // namespace talvo
