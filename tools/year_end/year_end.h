// The year's 1099 forms of every company, worked through the program's menus as its bookkeeper would.
#pragma once

#include "tools/driver/scripted_runs.h"

#include <QDir>

namespace talvo {

/// Each step leaves its PDFs, batches, error lists and screenshots in `out`. A message that it does not know throws
/// `DriverError`.
class YearEnd {
public:
    YearEnd(Driver& driver, QString books, int year, const QString& out)
        : driver_(driver), books_(std::move(books)), year_(year), out_(out)
    {
    }

    /// Starts the program, and declines what it offers at start-up.
    void open();
    /// The forms of one company on paper, and then its Form 1096.
    void printForms(const QString& company, bool nec);
    /// Its e-file batch.
    void fileForms(const QString& company, bool nec);

private:
    void openDialog(const QString& company, bool nec);
    /// Presses OK, and answers what the run asks until the dialog is back in front.
    void work(const QString& name);
    bool reply(const std::vector<Reply>& replies) { return talvo::reply(driver_, replies); }
    void keep(const QString& file, const QString& name);
    /// The newest batch of the e-file folder, which the review form has open.
    void keepBatch(const QString& name);
    void shot(const QString& name) { shots_.take(name); }

    Driver& driver_;
    QString books_;
    int year_;
    QDir out_;
    Screenshots shots_{driver_, out_.path()};
};

}  // namespace talvo
