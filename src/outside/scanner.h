// Paper documents from a scanner, through SANE: the list of devices, the options they offer, and the pages of one
// acquisition, fed until the feeder is empty. A failure throws `ScannerError` with the device's own words, and the
// pages read until then are dropped with it, so that nothing half-made is ever filed.
#pragma once

#include "base/error.h"

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace talvo {

class ScannerError : public Error {
public:
    using Error::Error;
};

/// One page as the device sent it: rows of grey or red-green-blue samples of 1, 8 or 16 bits.
struct ScannedPage {
    int width = 0;
    int height = 0;
    int bytesPerLine = 0;
    int depth = 8;
    bool colour = false;
    int dpi = 0;  ///< 0 when the device does not say.
    QByteArray samples;
};

/// The names of the devices that can be opened, such as "test:0"; empty when none is attached.
QStringList scannerNames();

class Scanner {
public:
    explicit Scanner(const QString& device);
    Scanner(const Scanner&) = delete;
    ~Scanner();

    bool hasOption(const QString& name) const;
    /// Sets a text, whole-number or yes/no option, as its kind requires. Throws when the device refuses it.
    void setOption(const QString& name, const QString& value);
    /// Chooses the document feeder as the source where the device has one. Answers whether it did.
    bool useFeeder();
    /// Has the device straighten the pages, where it can.
    void straightenPages();

    /// The next page; none when the feeder has no documents left.
    std::optional<ScannedPage> nextPage();
    /// Every page: one from the glass, or all that the feeder holds. `beforePage` is told each page's number.
    std::vector<ScannedPage> allPages(const std::function<void(int page)>& beforePage = {});

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace talvo
