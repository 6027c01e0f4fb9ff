// The list of what the year-end data checks found wrong: the 1099 runs and the W-2 run each keep one.
//
//     SanityErrors errors(session, SanityErrors::forms1099);
//     errors.write("Company 01 Owner 00010 ... -- Missing Zip Code.");
//     if (errors.count() > 0) errors.report(printers);
//
// Each line goes into the text file of its kind in the data directory as it comes, behind a heading, written whole in
// the place of the earlier one. A list that this user may not replace refuses the new one as it is made; a run that
// finds no faults removes the earlier file as its list ends, and the file of a run that found faults stays until then.
#pragma once

#include <QStringList>

#include <exception>

namespace talvo {

class DataSession;
class Dialogs;
class Printers;

/// Warns, and answers false, where the company heading lacks the US state code or the zip code without which none of
/// its `forms` ("W2", "1099") can be printed or filed.
bool filerIsComplete(Dialogs& dialogs, const QString& company, const QString& state, const QString& zip,
                     const QString& forms);

class SanityErrors {
public:
    static constexpr char forms1099[] = "1099";
    static constexpr char formsW2[] = "W2";

    /// "1099" keeps "Err1099.txt"; any other kind "ErrW2.txt".
    SanityErrors(DataSession& session, const QString& type);
    SanityErrors(const SanityErrors&) = delete;
    ~SanityErrors();

    void write(const QString& line);
    int count() const { return static_cast<int>(lines_.size()); }
    /// The file, with its extension.
    QString path() const { return errfile_ + ".txt"; }

    /// Shows the list with its heading until the user closes the preview, from which it may be printed. Nothing when
    /// no line was written.
    void report(Printers& printers) const;

private:
    DataSession& session_;
    QString errfile_;
    QStringList lines_;
    int unwinding_ = std::uncaught_exceptions();
};

}  // namespace talvo
