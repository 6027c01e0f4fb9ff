// Paper documents from a scanner, through SANE: the list of devices, the options they offer, and the pages of one
// acquisition, fed until the feeder is empty. A failure throws `ScannerError` with the device's own words, and the
// pages read until then are dropped with it, so that nothing half-made is ever filed.
//
// SANE may take seconds to list its devices, and a device on the network may never answer, so windows never call it
// themselves: they hand the work to a `ScannerWork`, which does it on SANE's own thread and hands the result back.
#pragma once

#include "base/error.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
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
    QString device;  ///< Where it came from, for the messages.
};

/// One pass of the device over a page, as the device describes it, with the samples it then sent: the whole page,
/// or one of its three colours.
struct ScannedFrame {
    enum class Kind { Grey, Colour, Red, Green, Blue };
    Kind kind = Kind::Grey;
    int pixelsPerLine = 0;
    int bytesPerLine = 0;
    int lines = -1;  ///< -1 when the device does not know before the page ends.
    int depth = 8;
    bool last = true;  ///< The device says no frame of the page follows.
    QByteArray samples;
};

// What a device says of a page comes from outside (a scanner on the network is anybody's), so nothing it says is
// taken before it is held against the rest and against the largest page a document can hold. Each of these throws
// `ScannerError`, naming the device, for a page that does not fit.

/// The most bytes that a frame so described may send: its lines, or when it does not know them, the most a page holds.
qsizetype samplesAllowed(const QString& device, const ScannedFrame& frame, int dpi);
/// The page that one scan's frames make, scanned at `dpi` (0 when the device does not say).
ScannedPage pageOf(const QString& device, const std::vector<ScannedFrame>& frames, int dpi);
/// Whether the page's samples make the picture that its size claims, of a size that a page can have.
void checkPage(const ScannedPage& page);

/// What is about to be asked of a device in the middle of a scan.
enum class ScanStep { Read, Cancel };
/// Has `hook` called on SANE's thread before each read from a scan under way and before it is cancelled, or nothing
/// for an empty one. For tests, which stand in for the devices' timing.
void beforeScanStep(std::function<void(ScanStep)> hook);

/// The names of the devices that can be opened, such as "test:0"; empty when none is attached. Like all of `Scanner`,
/// for one thread at a time: SANE's own, or a program that does nothing else with it meanwhile.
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

/// Work with the scanner for a window, done on SANE's own thread, one piece after another for the whole program. Each
/// result comes back on the thread that asked, later, and only while this object lives: a window that is closed
/// meanwhile is told nothing. A device that never answers holds up only the scanner work behind it.
class ScannerWork : public QObject {
public:
    ScannerWork();
    ScannerWork(const ScannerWork&) = delete;
    ~ScannerWork() override;

    /// `found` is given the names of the devices; none when SANE cannot start. A search already under way is joined.
    void lookForScanners(std::function<void(const QStringList&)> found);
    /// Runs `work` with SANE, then gives `done` its result, or `failed` the words of what went wrong.
    template <class Result>
    void run(std::function<Result()> work, std::function<void(Result)> done,
             std::function<void(const QString&)> failed);
    /// Opens `device` and runs `work` with it, as `run` does. The device is closed once the window has been given the
    /// outcome: a device can take its time to stop a scan that failed, or never stop it, and nothing it says then
    /// changes what the window is told.
    template <class Result>
    void scan(const QString& device, std::function<Result(Scanner&)> work, std::function<void(Result)> done,
              std::function<void(const QString&)> failed);
    /// Something asked for has not come back yet.
    bool isBusy() const { return waiting_ > 0; }

    struct Link;
    /// What SANE's thread does, giving what is then to be done here. A device it opens in `open` is closed after that
    /// has been handed back.
    using Job = std::function<std::function<void()>(std::unique_ptr<Scanner>& open)>;

private:
    void queue(Job job);
    /// The job that gives `done` what `work` makes, or `failed` the words of its failure.
    template <class Result>
    static Job jobOf(std::function<Result(std::unique_ptr<Scanner>& open)> work, std::function<void(Result)> done,
                     std::function<void(const QString&)> failed);

    std::shared_ptr<Link> link_;
    int waiting_ = 0;
};

template <class Result>
ScannerWork::Job ScannerWork::jobOf(std::function<Result(std::unique_ptr<Scanner>& open)> work,
                                    std::function<void(Result)> done, std::function<void(const QString&)> failed)
{
    return [work = std::move(work), done = std::move(done),
            failed = std::move(failed)](std::unique_ptr<Scanner>& open) -> std::function<void()> {
        try {
            return [done, result = std::make_shared<Result>(work(open))] { done(std::move(*result)); };
        } catch (const Error& error) {
            return [failed, words = error.message()] { failed(words); };
        } catch (const std::exception& error) {
            return [failed, words = QString::fromUtf8(error.what())] { failed(words); };
        }
    };
}

template <class Result>
void ScannerWork::run(std::function<Result()> work, std::function<void(Result)> done,
                      std::function<void(const QString&)> failed)
{
    queue(jobOf<Result>([work = std::move(work)](std::unique_ptr<Scanner>&) { return work(); }, std::move(done),
                        std::move(failed)));
}

template <class Result>
void ScannerWork::scan(const QString& device, std::function<Result(Scanner&)> work, std::function<void(Result)> done,
                       std::function<void(const QString&)> failed)
{
    queue(jobOf<Result>(
        [device, work = std::move(work)](std::unique_ptr<Scanner>& open) {
            if (device.isEmpty()) throw ScannerError("No scanner is chosen.");
            open = std::make_unique<Scanner>(device);
            return work(*open);
        },
        std::move(done), std::move(failed)));
}

}  // namespace talvo
