// A conversion killed at any moment leaves the earlier books as they were and no books that the program would open;
// the next attempt converts them once, into the same books as a conversion that was never cut short.
#include "books/upkeep/conversion/conversion.h"
#include "books/upkeep/conversion/folder_moves.h"

#include "base/paths.h"
#include "support/child_checks.h"
#include "support/earlier_edition.h"
#include "support/fatal_disk.h"
#include "support/test_books.h"

#include <QCryptographicHash>
#include <QDir>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace talvo {
namespace {

/// Notes each change of a file: whether it was a removal.
class CountingDisk : public Disk {
public:
    CountingDisk() { use(this); }
    // A copy would hand the disk back when destroyed, while the first object was still meant to be
    // in use.
    CountingDisk(const CountingDisk&) = delete;
    ~CountingDisk() override { use(nullptr); }

    qint64 write(const QString& path, int descriptor, Offset offset, std::string_view bytes) override
    {
        // The change is noted before it is carried out, so one that fails is counted too.
        return removals.push_back(false), Disk::write(path, descriptor, offset, bytes);
    }
    int truncate(const QString& path, int descriptor, Offset size) override
    {
        return removals.push_back(false), Disk::truncate(path, descriptor, size);
    }
    int rename(const QString& from, const QString& to) override
    {
        return removals.push_back(false), Disk::rename(from, to);
    }
    int remove(const QString& path) override { return removals.push_back(true), Disk::remove(path); }

    // Entry i is the change number i, counted from 0, and is true for a removal. The size is the
    // range of moments at which a run can be killed, and the trailing run of true entries is the
    // clearing away of old files.
    std::vector<bool> removals;
};

/// A file system that cannot swap two folders, as a network share may be.
template <class Real>
class WithoutSwaps : public Real {
public:
    using Real::Real;
    // EINVAL is what Linux reports when a file system does not support the exchange of two names.
    // The other operations are still those of `Real`, so the same wrapper serves for counting,
    // killing and failing disks.
    int exchange(const QString&, const QString&) override { return errno = EINVAL, -1; }
};

/// A disk that has no room left for one more name in a folder that `notes.txt` is moved into.
class FullForANote : public Disk {
public:
    FullForANote() { use(this); }
    FullForANote(const FullForANote&) = delete;
    ~FullForANote() override { use(nullptr); }

    int rename(const QString& from, const QString& to) override
    {
        // Only a move to this name fails. The conversion can therefore build its new books
        // undisturbed and meets the fault while it moves the user's entries.
        if (to.endsWith("/notes.txt")) return errno = ENOSPC, -1;
        return Disk::rename(from, to);
    }
};

/// Each file of the folder but the lock file, with a digest of its bytes.
std::map<QString, QByteArray> contentsOf(const QString& folder)
{
    std::map<QString, QByteArray> contents;
    // Takes in neither hidden files nor subfolders; `usersEntriesOf` looks at those.
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
        if (file.fileName() == "TALVO.LCK") continue;
        QFile opened(file.filePath());
        opened.open(QIODevice::ReadOnly);
        // Names are put in capitals, so that two sets of books that differ only in the letter case
        // of their file names compare equal.
        contents[file.fileName().toUpper()] = QCryptographicHash::hash(opened.readAll(), QCryptographicHash::Sha1);
    }
    return contents;
}

// Holds a small set of earlier books and two ways to convert them: `convert` runs to the end and
// gives the reference result and the list of changes, and `convertKilledAt` dies at one of those
// changes. The tests use the first to choose the moments for the second, so both must make the
// same changes for the same books.
class KilledConversion : public BooksTest {
protected:
    KilledConversion() : earlier(programPath() + "/Earlier")
    {
        earlier.add("GLMHED", {{"compnum", "01"}, {"fiscalyear", "12/31/2021"}, {"payupd", "03/31/2021"}});
        earlier.add("INSTALL", {{"fedtaxgl", "21040"}});
        // One document, number 1001, with a debit and a credit of 500.00 each, so that it
        // balances.
        for (const auto& [account, side] : {std::pair{"7100001", "D"}, std::pair{"2100001", "C"}})
            earlier.add("TRAN", {{"glnum", account},
                                 {"reference", "V100"},
                                 {"typ", "V"},
                                 {"docnum", "1001"},
                                 {"trandt", "04/15/2021"},
                                 {"doctype", "0"},
                                 {"cd", side},
                                 {"gltranamt", "500.00"},
                                 {"lease", "A"}});
        earlier.add("BANK",
                    {{"glnum", "1110001"}, {"chknum", "4711"}, {"trandt", "04/30/2021"}, {"reference", "V100"}});
        earlier.add("APDET", {{"apven", "V200"},
                              {"apinv", "300"},
                              {"apglnum", "7100001"},
                              {"aptyp", "0"},
                              {"apamt", "300.00"},
                              {"apdat", "04/01/2021"},
                              {"aptrandt", "04/01/2021"},
                              {"apdue", "05/01/2021"}});
        earlier.add("DOI", {{"comp", "01"}, {"owner", "10001"}, {"lnumber", "A"}, {"grevrelytd", "1200.00"}});
        earlier.add("QTRYTD", {{"comp", "01"}, {"enumb", "E1"}, {"yfedtax", "900.00"}, {"qfedtax", "300.00"}});
        earlier.add("UNIT", {{"comp", "01"}, {"number", "A"}, {"oilltd", "10000.00"}, {"st", "TX"}});
        earlier.add("CUST", {{"comp", "01"}, {"number", "10001"}, {"name", "OWNER"}, {"st", "TX"}});
        session.closeTables();
    }

    /// Converts in a process of its own, which dies in place of the change `moment` (counted from 0). Its status.
    int convertKilledAt(int moment, const QString& source, const QString& target, bool swaps = true)
    {
        // A forked child inherits the open files of its parent, so the tables are closed first.
        session.closeTables();
        const pid_t child = forkChecked();
        if (child == 0) {
            Workstation doomed(dataPath(), programPath(), 2);
            doomed.dialogs.willAnswer({Answer::No});
            // Created after the workstation, so that `moment` counts the conversion's changes and
            // not those of opening the workstation. `convert` likewise counts from just before its
            // conversion, which makes the numbers of the two agree.
            const std::unique_ptr<FatalDisk> disk =
                swaps ? std::make_unique<FatalDisk>(moment) : std::make_unique<WithoutSwaps<FatalDisk>>(moment);
            // `_exit` ends the child without the exit handlers and destructors of the test program
            // that it is a copy of. A status of 0 or 1 means that the conversion returned by
            // itself, which the tests tell from `FatalDisk::killed`.
            _exit(Conversion(doomed.session).run(source, target) ? 0 : 1);
        }
        int status = -1;
        waitChecked(child, &status);
        return status;
    }

    /// Converts without a mishap; the file changes made on the way.
    std::vector<bool> convert(const QString& source, const QString& target, bool swaps = true)
    {
        dialogs.willAnswer({Answer::No});
        // The disk is handed back when this method returns, so the changes that a test makes
        // between conversions are not counted.
        const std::unique_ptr<CountingDisk> disk =
            swaps ? std::make_unique<CountingDisk>() : std::make_unique<WithoutSwaps<CountingDisk>>();
        Conversion conversion(session);
        EXPECT_TRUE(conversion.run(source, target)) << conversion.failure().toStdString();
        session.closeTables();
        return disk->removals;
    }

    /// A copy of the earlier books.
    QString copyOfEarlier(const QString& name)
    {
        // Converting in place changes its source, so those tests work on a copy and leave
        // `earlier` fit for the next one.
        const QString copy = programPath() + "/" + name;
        QDir().mkpath(copy);
        for (const QFileInfo& file : QDir(earlier.path()).entryInfoList(QDir::Files))
            QFile::copy(file.filePath(), copy + "/" + file.fileName());
        return copy;
    }

    EarlierBooks earlier;
};

TEST_F(KilledConversion, IntoAnotherFolderLeavesTheSourceAndNoBooksThere)
{
    const auto source = contentsOf(earlier.path());
    const QString reference = programPath() + "/Reference";
    QDir().mkpath(reference);
    const int changes = static_cast<int>(convert(earlier.path(), reference).size());
    const auto converted = contentsOf(reference);
    // This table is taken as the sign of converted books. If the reference lacked it, the checks
    // below that it is absent would pass without proving anything.
    ASSERT_TRUE(converted.contains("JIBHIST.DBF"));

    // The copy, every step, Expand and its indexes, and the last change before the new books take the folder.
    std::set<int> moments{0, 1, 2, changes - 1};
    // Spreads eleven more moments evenly: 1200 changes would give 100, 200 and so on to 1100. With
    // few changes some coincide, and the set drops the repeats.
    for (int part = 1; part < 12; ++part) moments.insert(changes * part / 12);
    const QString target = programPath() + "/Converted";
    for (const int moment : moments) {
        SCOPED_TRACE(moment);
        // The turn before ended with a full conversion into this folder, so it has to be emptied
        // first.
        QDir(target).removeRecursively();
        QDir().mkpath(target);  // As the wizard leaves it.
        const int status = convertKilledAt(moment, earlier.path(), target);
        // Proves that the chosen change was reached; a conversion that ran to its end would have
        // left another status.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == FatalDisk::killed) << status;
        ASSERT_EQ(contentsOf(earlier.path()), source);
        ASSERT_FALSE(existsIn(target, "jibhist.dbf"));
        const QString work = Conversion::workFolderFor(target);
        // The work folder may hold books only as long as its mark says that they are unfinished.
        ASSERT_TRUE(!existsIn(work, "jibhist.dbf") || Conversion::isUnfinished(work)) << "half-converted books";

        // Runs over whatever the killed attempt left, which must neither stop it nor find its way
        // into the result.
        convert(earlier.path(), target);
        ASSERT_EQ(contentsOf(target), converted);
        ASSERT_FALSE(QFileInfo::exists(Conversion::workFolderFor(target)));
    }
}

TEST_F(KilledConversion, WhereTheBooksAreLeavesThemAsTheyWereOrConvertedWhole)
{
    const auto source = contentsOf(earlier.path());
    // Where folders cannot be swapped, the books are set aside for a moment, and the next start puts them back.
    for (const bool swaps : {true, false}) {
        SCOPED_TRACE(swaps ? "swapped" : "set aside");
        // The same folder is source and target here, so each run needs a copy of its own.
        const QString reference = copyOfEarlier(QString("Reference%1").arg(swaps));
        const std::vector<bool> removals = convert(reference, reference, swaps);
        const auto converted = contentsOf(reference);
        // If the two were equal, `whole` below could not tell a finished conversion from an
        // untouched folder.
        ASSERT_NE(converted, source);

        // The old files are removed last, once the converted books have taken their place.
        int replaced = static_cast<int>(removals.size());
        while (replaced > 0 && removals[replaced - 1]) --replaced;
        // `replaced` is now the index of the first removal in the closing run. With changes no,
        // yes, no, yes, yes it goes from 5 down to 3: the removal at index 1 does not count, as
        // another change follows it.
        ASSERT_LT(replaced, static_cast<int>(removals.size()));
        std::set<bool> outcomes;
        // One moment halfway through and the rest close around the point where the books are
        // replaced: `replaced - 1` is the last change before the closing removals, and `replaced`
        // the first of them.
        for (const int moment : {replaced / 2, replaced - 3, replaced - 2, replaced - 1, replaced, replaced + 1,
                                 static_cast<int>(removals.size()) - 1}) {
            SCOPED_TRACE(moment);
            const QString books = copyOfEarlier(QString("Books%1-%2").arg(swaps).arg(moment));
            const int status = convertKilledAt(moment, books, books, swaps);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == FatalDisk::killed) << status;
            // Does the part of the next start. Only after it must the folder be one of the two
            // whole states; before it, the books may still be set aside.
            finishReplacing(books);
            const bool whole = contentsOf(books) == converted;
            ASSERT_TRUE(whole || contentsOf(books) == source);
            outcomes.insert(whole);

            Conversion again(session);
            if (!whole) dialogs.willAnswer({Answer::No});
            // Books that came out whole are not converted a second time: the run returns false,
            // and no answer is queued for it. Otherwise it must succeed, and either way the folder
            // ends up as the reference.
            ASSERT_EQ(again.run(books, books), !whole) << again.failure().toStdString();
            session.closeTables();
            ASSERT_EQ(contentsOf(books), converted);
        }
        // Both results must have occurred for each way of replacing, or the moments did not
        // straddle the replacement.
        EXPECT_EQ(outcomes.size(), 2U);
    }
}

/// What lies at each of the user's entries of `folder`, a link not followed: its kind, a link's target, a file's bytes.
std::map<QString, QString> usersEntriesOf(const QString& folder)
{
    std::map<QString, QString> entries;
    // Covers what `contentsOf` passes over: a hidden file, files in subfolders and a pipe. The
    // link is here to be compared as a link and not by the bytes it leads to.
    for (const char* name : {".profile", ".ssh/id_key", "docs/a.txt", "notes-link", "pipe"}) {
        const QString path = folder + "/" + name;
        struct stat status {};
        // Makes the entry before the path is looked at, so that a missing one is recorded as well.
        QString& entry = entries[name];
        // `lstat` describes a link itself. The kind is settled before anything is opened, because
        // opening a pipe to read would wait for a writer.
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
            entry = "nothing";
        else if (S_ISLNK(status.st_mode))
            entry = "link to " + QFile::symLinkTarget(path);
        else if (S_ISFIFO(status.st_mode))
            entry = "pipe";
        else {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            entry = QString::fromLatin1(file.readAll());
        }
    }
    return entries;
}

TEST_F(KilledConversion, IntoAFolderOfTheUsersKeepsEachOfItsEntriesWhereverItIsCut)
{
    const QString target = programPath() + "/Converted";
    // Lays the folder afresh for every moment, as the turn before ended with converted books in
    // it.
    const auto layEntries = [&] {
        QDir(target).removeRecursively();
        QDir().mkpath(target + "/.ssh");
        QDir().mkpath(target + "/docs");
        for (const auto& [name, bytes] : {std::pair{"/.profile", "export PATH"}, std::pair{"/.ssh/id_key", "key"},
                                          std::pair{"/docs/a.txt", "a"}, std::pair{"/notes.txt", "notes"}}) {
            QFile file(target + name);
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
        }
        // The target is relative, while `usersEntriesOf` reads it as a full path. The link
        // therefore compares equal only if it lies in the same folder again.
        QFile::link("notes.txt", target + "/notes-link");
        ::mkfifo(QFile::encodeName(target + "/pipe").constData(), 0600);
    };
    layEntries();
    const auto users = usersEntriesOf(target);
    // These changes include moving the user's entries into the new books, so the last twelve tried
    // below fall in that part: of 100 changes, 88 to 99.
    const int changes = static_cast<int>(convert(earlier.path(), target).size());
    const auto converted = contentsOf(target);
    ASSERT_EQ(usersEntriesOf(target), users);

    // The last changes: the new books taking the folder's place, and the old folder's entries moved into them.
    for (int moment = changes - 12; moment < changes; ++moment) {
        SCOPED_TRACE(moment);
        layEntries();
        const int status = convertKilledAt(moment, earlier.path(), target);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == FatalDisk::killed) << status;
        finishReplacing(target);
        ASSERT_EQ(usersEntriesOf(target), users);
        const bool whole = contentsOf(target) == converted;
        // If the books are not whole there must be none at all, only the user's folder.
        ASSERT_TRUE(whole || !existsIn(target, "jibhist.dbf"));

        // Also runs where the cut conversion came out whole; from a separate source it is expected
        // to succeed again over converted books.
        convert(earlier.path(), target);
        ASSERT_EQ(usersEntriesOf(target), users);
        ASSERT_EQ(contentsOf(target), converted);
        ASSERT_FALSE(QFileInfo::exists(Conversion::workFolderFor(target)));
    }
}

TEST_F(KilledConversion, BehindALinkWhereFoldersCannotBeSwappedLeavesTheBooksAsTheyWereOrConvertedWhole)
{
    // Books on a share that is linked in, the link being what the program knows as its data directory.
    const auto source = contentsOf(earlier.path());
    const QString reference = copyOfEarlier("Reference");
    // The reference is converted under its own name, the books below through a link; the changes
    // are taken to come in the same order.
    const std::vector<bool> removals = convert(reference, reference, false);
    const auto converted = contentsOf(reference);
    // The old files are removed last, once the converted books have taken their place.
    int replaced = static_cast<int>(removals.size());
    while (replaced > 0 && removals[replaced - 1]) --replaced;
    std::set<bool> outcomes;
    // Five moments around the replacement: if `replaced` is 40, 37 to 39 come before the closing
    // removals, and 40 and 41 are removals.
    for (int moment = replaced - 3; moment <= replaced + 1; ++moment) {
        SCOPED_TRACE(moment);
        const QString books = copyOfEarlier(QString("Books%1").arg(moment));
        const QString link = programPath() + QString("/Linked%1").arg(moment);
        ASSERT_TRUE(QFile::link(books, link));
        const int status = convertKilledAt(moment, link, link, false);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == FatalDisk::killed) << status;
        finishReplacing(link);
        // Read from the real folder and not through the link, so that new books put in the wrong
        // place would be noticed.
        const bool whole = contentsOf(books) == converted;
        ASSERT_TRUE(whole || contentsOf(books) == source);
        outcomes.insert(whole);
        // The books are set aside beside the folder that the link leads to, and nothing may stay
        // there once the move is finished.
        EXPECT_FALSE(QFileInfo::exists(books + ".talvo-replaced"));
        // A replacement that moved the new folder to the link's own name would have put a plain
        // folder here.
        EXPECT_TRUE(QFileInfo(link).isSymLink());
    }
    EXPECT_EQ(outcomes.size(), 2U);
}

TEST_F(KilledConversion, IntoAFolderWithAnEntryThatCannotBeMovedIntoTheNewBooksLeavesTheFolderAsItWas)
{
    const QString target = programPath() + "/Converted";
    for (const bool swaps : {true, false}) {
        SCOPED_TRACE(swaps ? "swapped" : "set aside");
        QDir(target).removeRecursively();
        QDir().mkpath(target + "/.ssh");
        QDir().mkpath(target + "/docs");
        // TRAN.DBF stands for a file of the target that the new books have too, and notes.txt is
        // the one entry that cannot be moved.
        for (const auto& [name, bytes] :
             {std::pair{"/.profile", "export PATH"}, std::pair{"/.ssh/id_key", "key"}, std::pair{"/docs/a.txt", "a"},
              std::pair{"/notes.txt", "notes"}, std::pair{"/TRAN.DBF", "old books"}}) {
            QFile file(target + name);
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
        }
        QFile::link("notes.txt", target + "/notes-link");
        ::mkfifo(QFile::encodeName(target + "/pipe").constData(), 0600);
        const auto users = usersEntriesOf(target);

        dialogs.willAnswer({Answer::No});
        std::unique_ptr<Disk> disk =
            swaps ? std::make_unique<FullForANote>() : std::make_unique<WithoutSwaps<FullForANote>>();
        Conversion conversion(session);
        EXPECT_FALSE(conversion.run(earlier.path(), target));
        // Ends the fault before the folder is examined.
        disk.reset();
        session.closeTables();
        EXPECT_EQ(conversion.failure(), "The converted books could not be moved to " + target + ".  " + target +
                                            "/notes.txt could not be moved into them: No space left on device.  The "
                                            "folder is as it was.");
        EXPECT_EQ(usersEntriesOf(target), users);
        // These two are read separately, because `usersEntriesOf` does not list them.
        QFile notes(target + "/notes.txt");
        QFile books(target + "/TRAN.DBF");
        ASSERT_TRUE(notes.open(QIODevice::ReadOnly) && books.open(QIODevice::ReadOnly));
        EXPECT_EQ(notes.readAll(), "notes");
        EXPECT_EQ(books.readAll(), "old books");
        // The work folder and the folder set aside both have names that begin with the target's,
        // so the pattern finds either if it was left behind.
        EXPECT_EQ(QDir(programPath()).entryList({"Converted*"}, QDir::AllEntries | QDir::Hidden),
                  QStringList{"Converted"});
    }
}

}  // namespace
}  // namespace talvo
