// The fixture for tests of the accounting: the Starter books in a temporary folder, and a workstation to keep them.
//
//     TEST_F(BooksTest, ...)
//     {
//         addUnit("WELL1");
//         addOwner("10001", {{cust::minckamt, 25}});
//         addInterest("10001", "WELL1", ownerType::working, 0.875_d, 1);
//
// The helpers are those of `MasterFiles`: they write straight into the tables, in company "01" unless told another.
#pragma once

#include "data/session.h"
#include "support/printers.h"
#include "support/scripted_dialogs.h"
#include "tools/books/master_files.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace talvo {

/// One computer with its user, at ten in the morning of `BooksTest::today`.
struct Workstation {
    Workstation(const QString& dataDirectory, const QString& programDirectory, int number);

    ScriptedDialogs dialogs;
    SilentProgress progress;
    ManualClock clock;
    Workplace workplace;  ///< Its `cUser` is "DESK1", "DESK2" ... and its `u_id` that number.
    DataSession session;
};

/// A temporary program directory with its tables, and in it a data directory.
class TemporaryBooks {
public:
    enum class Kind {
        Starter,  ///< Company "01" with its chart of accounts and settings.
        Sample,   ///< The made-up operator of `TvData`.
        None,     ///< Both folders are empty.
    };

    explicit TemporaryBooks(Kind kind);

    QString programPath() const { return root_.path(); }
    QString dataPath() const { return root_.filePath("Books"); }

private:
    QTemporaryDir root_;
};

class BooksTest : public testing::Test, public TemporaryBooks, public Workstation, public MasterFiles {
public:
    static constexpr QDate today{QDate::fromJulianDay(2459411)};  ///< July 15, 2021.

    explicit BooksTest(Kind kind = Kind::Starter);

    /// Another computer on the same books.
    std::unique_ptr<Workstation> otherWorkstation();

    /// Changes every row that meets `condition`: `change(install::table, {{install::twhdrate, 5}})`.
    void change(const TableDef& definition, const Values& values, const Condition& condition = {});
    /// All of its rows, in record order.
    std::vector<Record> rows(const TableDef& definition);

private:
    int workstations_ = 1;
};

}  // namespace talvo
