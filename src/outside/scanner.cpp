#include "outside/scanner.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include <pthread.h>

namespace talvo {
namespace {

/// SANE is started once for the whole run, when a scanner is first asked for. It is never shut down: some
/// backends crash when they are unloaded during the program's exit, and the devices are closed by then.
struct Sane {
    Sane()
    {
        SANE_Int version = 0;
        status = sane_init(&version, nullptr);
    }
    SANE_Status status;
};

void startSane()
{
    static Sane sane;
    if (sane.status != SANE_STATUS_GOOD)
        throw ScannerError(QString("Scanning cannot start: %1.").arg(sane_strstatus(sane.status)));
}

QString wordsOf(SANE_Status status)
{
    return QString::fromUtf8(sane_strstatus(status));
}

struct StepHook {
    std::mutex mutex;
    std::function<void(ScanStep)> hook;
};

StepHook& stepHook()
{
    static StepHook hook;
    return hook;
}

void beforeStep(ScanStep step)
{
    std::function<void(ScanStep)> hook;
    {
        const std::lock_guard lock(stepHook().mutex);
        hook = stepHook().hook;
    }
    if (hook) hook(step);
}

void cancelScan(SANE_Handle handle)
{
    beforeStep(ScanStep::Cancel);
    sane_cancel(handle);
}

/// The one thread that works with SANE for the windows, taking the jobs in the order they came. It is never stopped or
/// torn down: when the program ends it may still be waiting on a device that does not answer.
class SaneThread {
public:
    using Asker = std::pair<std::shared_ptr<ScannerWork::Link>, std::function<void(const QStringList&)>>;

    static SaneThread& get()
    {
        static SaneThread* const thread = new SaneThread;
        return *thread;
    }

    void add(std::function<void()> job)
    {
        {
            const std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

    /// Those waiting for the search that is under way or about to be.
    std::mutex searchMutex;
    std::vector<Asker> askers;
    bool searchQueued = false;

private:
    SaneThread()
    {
        std::thread([this] {
            // Named, as then are the threads that a device starts from it, to tell them from the program's own.
            pthread_setname_np(pthread_self(), "sane");
            work();
        }).detach();
    }

    [[noreturn]] void work()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return !jobs_.empty(); });
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
};

}  // namespace

/// Between a `ScannerWork` and the jobs it has queued, which may outlive it.
struct ScannerWork::Link {
    std::mutex mutex;
    ScannerWork* owner = nullptr;

    bool isLive()
    {
        const std::lock_guard lock(mutex);
        return owner != nullptr;
    }

    /// Has `then` done on the owner's thread, unless the owner is gone by then. Holding the lock keeps the owner from
    /// going while the call is posted; its own end drops what was posted to it and not yet done.
    void handBack(std::function<void()> then)
    {
        const std::lock_guard lock(mutex);
        if (owner == nullptr) return;
        ScannerWork* const asker = owner;
        QMetaObject::invokeMethod(
            asker,
            [asker, then = std::move(then)] {
                --asker->waiting_;
                then();
            },
            Qt::QueuedConnection);
    }
};

ScannerWork::ScannerWork() : link_(std::make_shared<Link>())
{
    link_->owner = this;
}

ScannerWork::~ScannerWork()
{
    const std::lock_guard lock(link_->mutex);
    link_->owner = nullptr;
}

void ScannerWork::queue(Job job)
{
    ++waiting_;
    SaneThread::get().add([link = link_, job = std::move(job)] {
        if (!link->isLive()) return;
        std::unique_ptr<Scanner> open;  // Closed after the window has its outcome.
        link->handBack(job(open));
    });
}

void ScannerWork::lookForScanners(std::function<void(const QStringList&)> found)
{
    ++waiting_;
    SaneThread& sane = SaneThread::get();
    const std::lock_guard lock(sane.searchMutex);
    sane.askers.emplace_back(link_, std::move(found));
    if (std::exchange(sane.searchQueued, true)) return;
    sane.add([&sane] {
        {
            // Nobody is told of a search that every window that asked for it has stopped waiting for.
            const std::lock_guard lock(sane.searchMutex);
            if (std::ranges::none_of(sane.askers,
                                     [](const SaneThread::Asker& asker) { return asker.first->isLive(); })) {
                sane.askers.clear();
                sane.searchQueued = false;
                return;
            }
        }
        QStringList names;
        try {
            names = scannerNames();
        } catch (const ScannerError&) {
        }
        std::vector<SaneThread::Asker> told;
        {
            const std::lock_guard lock(sane.searchMutex);
            told.swap(sane.askers);
            sane.searchQueued = false;
        }
        for (auto& [link, tell] : told) link->handBack([tell = std::move(tell), names] { tell(names); });
    });
}

void beforeScanStep(std::function<void(ScanStep)> hook)
{
    const std::lock_guard lock(stepHook().mutex);
    stepHook().hook = std::move(hook);
}

QStringList scannerNames()
{
    startSane();
    const SANE_Device** devices = nullptr;
    QStringList names;
    if (sane_get_devices(&devices, SANE_TRUE) != SANE_STATUS_GOOD || devices == nullptr) return names;
    for (const SANE_Device** device = devices; *device != nullptr; ++device)
        names << QString::fromUtf8((*device)->name);
    return names;
}

struct Scanner::State {
    SANE_Handle handle = nullptr;
    QString device;
    bool feeder = false;
    bool started = false;

    /// The option of that name and its number; none when the device lacks it or has it inactive.
    std::optional<std::pair<SANE_Int, const SANE_Option_Descriptor*>> option(const QString& name) const
    {
        const QByteArray wanted = name.toUtf8();
        for (SANE_Int number = 1;; ++number) {
            const SANE_Option_Descriptor* descriptor = sane_get_option_descriptor(handle, number);
            if (descriptor == nullptr) return std::nullopt;
            if (descriptor->name != nullptr && wanted == descriptor->name && SANE_OPTION_IS_ACTIVE(descriptor->cap))
                return std::pair{number, descriptor};
        }
    }

    [[noreturn]] void fail(const QString& what, SANE_Status status) const
    {
        throw ScannerError(QString("%1 on the scanner %2: %3.").arg(what, device, wordsOf(status)));
    }

    /// The dots an inch of the scan; 0 when the device does not say.
    int resolution() const
    {
        const auto option = this->option(SANE_NAME_SCAN_RESOLUTION);
        SANE_Word dpi = 0;
        if (!option ||
            sane_control_option(handle, option->first, SANE_ACTION_GET_VALUE, &dpi, nullptr) != SANE_STATUS_GOOD)
            return 0;
        return option->second->type == SANE_TYPE_FIXED ? static_cast<int>(SANE_UNFIX(dpi)) : dpi;
    }

    /// The frame that the device has started, as it describes it, and its samples up to a byte past what it may send.
    ScannedFrame frame(int dpi) const
    {
        SANE_Parameters parameters{};
        if (const SANE_Status status = sane_get_parameters(handle, &parameters); status != SANE_STATUS_GOOD)
            fail("The page cannot be scanned", status);
        ScannedFrame frame{.kind = kindOf(parameters.format),
                           .pixelsPerLine = parameters.pixels_per_line,
                           .bytesPerLine = parameters.bytes_per_line,
                           .lines = parameters.lines,
                           .depth = parameters.depth,
                           .last = parameters.last_frame != SANE_FALSE};
        const qsizetype allowed = samplesAllowed(device, frame, dpi);
        SANE_Byte buffer[32768];
        while (frame.samples.size() <= allowed) {
            SANE_Int length = 0;
            beforeStep(ScanStep::Read);
            const SANE_Status status = sane_read(handle, buffer, sizeof buffer, &length);
            if (status == SANE_STATUS_EOF) break;
            if (status != SANE_STATUS_GOOD) fail("The page cannot be scanned", status);
            frame.samples.append(reinterpret_cast<const char*>(buffer),
                                 std::clamp<SANE_Int>(length, 0, SANE_Int{sizeof buffer}));
        }
        return frame;
    }

    ScannedFrame::Kind kindOf(SANE_Frame format) const
    {
        switch (format) {
        case SANE_FRAME_GRAY: return ScannedFrame::Kind::Grey;
        case SANE_FRAME_RGB: return ScannedFrame::Kind::Colour;
        case SANE_FRAME_RED: return ScannedFrame::Kind::Red;
        case SANE_FRAME_GREEN: return ScannedFrame::Kind::Green;
        case SANE_FRAME_BLUE: return ScannedFrame::Kind::Blue;
        }
        throw ScannerError(QString("The scanner %1 sent a page in frames of a kind that cannot be read.").arg(device));
    }
};

Scanner::Scanner(const QString& device) : state_(std::make_unique<State>())
{
    startSane();
    state_->device = device;
    if (const SANE_Status status = sane_open(device.toUtf8().constData(), &state_->handle); status != SANE_STATUS_GOOD)
        state_->fail("The scanner cannot be opened", status);
}

Scanner::~Scanner()
{
    if (state_->started) cancelScan(state_->handle);
    sane_close(state_->handle);
}

bool Scanner::hasOption(const QString& name) const
{
    return state_->option(name).has_value();
}

void Scanner::setOption(const QString& name, const QString& value)
{
    const auto option = state_->option(name);
    if (!option) throw ScannerError(QString("The scanner %1 has no setting %2.").arg(state_->device, name));
    const auto [number, descriptor] = *option;
    SANE_Status status = SANE_STATUS_INVAL;
    switch (descriptor->type) {
    case SANE_TYPE_BOOL: {
        SANE_Bool on = value == "yes" || value == "1" || value == "true" ? SANE_TRUE : SANE_FALSE;
        status = sane_control_option(state_->handle, number, SANE_ACTION_SET_VALUE, &on, nullptr);
        break;
    }
    case SANE_TYPE_INT:
    case SANE_TYPE_FIXED: {
        SANE_Word word = descriptor->type == SANE_TYPE_INT ? value.toInt() : SANE_FIX(value.toDouble());
        status = sane_control_option(state_->handle, number, SANE_ACTION_SET_VALUE, &word, nullptr);
        break;
    }
    case SANE_TYPE_STRING: {
        QByteArray text = value.toUtf8();
        text.resize(std::max<qsizetype>(descriptor->size, text.size() + 1), '\0');
        status = sane_control_option(state_->handle, number, SANE_ACTION_SET_VALUE, text.data(), nullptr);
        break;
    }
    default: break;
    }
    if (status != SANE_STATUS_GOOD) state_->fail(QString("The setting %1 cannot be made").arg(name), status);
}

bool Scanner::useFeeder()
{
    const auto option = state_->option(SANE_NAME_SCAN_SOURCE);
    if (!option || option->second->constraint_type != SANE_CONSTRAINT_STRING_LIST) return false;
    for (const SANE_String_Const* source = option->second->constraint.string_list; *source != nullptr; ++source) {
        const QString name = QString::fromUtf8(*source);
        if (name.contains("Feeder", Qt::CaseInsensitive) || name.contains("ADF", Qt::CaseInsensitive)) {
            setOption(SANE_NAME_SCAN_SOURCE, name);
            state_->feeder = true;
            return true;
        }
    }
    return false;
}

void Scanner::straightenPages()
{
    for (const char* name : {"deskew", "swdeskew"})
        if (hasOption(name)) setOption(name, "yes");
}

std::optional<ScannedPage> Scanner::nextPage()
{
    // Some devices answer no question while they scan.
    const int dpi = state_->resolution();
    SANE_Status status = sane_start(state_->handle);
    state_->started = status == SANE_STATUS_GOOD;
    if (status == SANE_STATUS_NO_DOCS) return std::nullopt;
    if (status != SANE_STATUS_GOOD) state_->fail("The page cannot be scanned", status);

    std::vector<ScannedFrame> frames;
    // A page has one frame, or three of a device that sends its colours one after the other; what a device sends
    // beyond them is not read.
    while (frames.size() < 3) {
        frames.push_back(state_->frame(dpi));
        if (frames.back().last) break;
        if (status = sane_start(state_->handle); status != SANE_STATUS_GOOD)
            state_->fail("The page cannot be scanned", status);
    }
    if (!state_->feeder) {
        cancelScan(state_->handle);
        state_->started = false;
    }
    return pageOf(state_->device, frames, dpi);
}

std::vector<ScannedPage> Scanner::allPages(const std::function<void(int page)>& beforePage)
{
    std::vector<ScannedPage> pages;
    for (;;) {
        if (beforePage) beforePage(static_cast<int>(pages.size()) + 1);
        std::optional<ScannedPage> page = nextPage();
        if (!page) break;
        pages.push_back(std::move(*page));
        if (!state_->feeder) break;
    }
    if (state_->started) cancelScan(state_->handle);
    state_->started = false;
    if (pages.empty()) throw ScannerError(QString("The scanner %1 has no document to scan.").arg(state_->device));
    return pages;
}

}  // namespace talvo
