// The steps that every run of checks takes with the user, from the choice of a printer to the register.
#pragma once

#include "books/checks/check_composer.h"

#include <functional>

namespace talvo {

class Cursor;
class Dialogs;
struct TableDef;

struct CheckRunResult {
    bool bDidPrint = false;
    bool bPrintAgain = false;

    /// The check numbers are final: save them, and offer the update.
    bool isAccepted() const { return bDidPrint && !bPrintAgain; }
};

/// Asks "Enter Beginning Check Number". None on Cancel.
using AskCheckNumber = std::function<std::optional<qint64>()>;

/// The numbers of a run in printing order. The lowest is the one entered, also when they descend.
class CheckNumbers {
public:
    CheckNumbers(const CheckLayout& layout, qint64 entered, int count)
        : next_(layout.descending ? entered + count - 1 : entered), step_(layout.descending ? -1 : 1)
    {
    }

    qint64 take() { return std::exchange(next_, next_ + step_); }

private:
    qint64 next_;
    int step_;
};

inline constexpr char doNotLoadChecks[] = "**** DO NOT LOAD CHECKS IN PRINTER YET! **** ";
inline constexpr char willCountChecks[] = "Will count checks and check data files, before printing checks.";
inline constexpr char wantToContinue[] = "Do you want to continue?";

// These two say why when they answer false.
bool stubHoldsRows(Dialogs& dialogs, int rowsPerStub);
bool amountFitsCheck(Dialogs& dialogs, const QString& payee, const Decimal& amount);

/// Asks for the printer, then prints `sample` as often as the user wants to try the alignment. False when no printer
/// was chosen. Afterwards `reSetupPrinter` opens the job for the checks.
bool setUpCheckPrinter(CheckComposer& composer, const CheckForm& sample, FormEnd end = FormEnd::ByStock);

bool confirmCounts(Dialogs& dialogs, int checks, int deposits);

struct RegisterOffer {
    QString name;  ///< "Check Register"
    bool warnsOfChecks = true;
    std::function<void()> heading;  ///< Six lines.
    std::function<void()> body;
    QString reminder = "Please make sure you don't have Checks in Printer.";
    /// Proposed for a PDF of it; empty for its name.
    QString fileName;
};

/// Asks whether the register is wanted, and prints it, on a printer of its own choice, as often as it is.
void offerRegister(OldPrint& oprint, const RegisterOffer& offer);

/// Stores what the runs changed in `rows` of `table`: all of it, or nothing and throws.
void saveCheckNumbers(DataSession& session, const TableDef& table, const Cursor& rows);

}  // namespace talvo
