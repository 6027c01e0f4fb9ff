// Where every failure that nobody expected ends: it is logged in ERRORS and shown, and the program lives on.
#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace talvo {

struct Workplace;

class ErrorManager {
public:
    explicit ErrorManager(Workplace& workplace) : workplace_(workplace) {}

    /// Runs one command of the user's; nothing is thrown out of it. After a failure, which has by then undone any
    /// open transaction, the user may Retry (it runs again), give it up, or Quit. Escape gives the halt message.
    /// True when it ran to its end. `method` names the command in the log; the active form's caption by default.
    bool guarded(const std::function<void()>& command, const QString& method = {});

    /// Logs and shows a failure that the caller caught, with OK alone.
    void handleException(const std::exception& failure, const QString& method = {});
    /// For a catch block that cannot run its command again: as `guarded`, without Retry.
    void handleCurrentException();

    bool iQuit = false;  ///< The program is on its way out and asks no more.

private:
    Workplace& workplace_;
};

ErrorManager& oErrorManager();

/// Whatever Qt calls (a click, a key, a timer) runs its work through this.
inline bool guarded(const std::function<void()>& command, const QString& method = {})
{
    return oErrorManager().guarded(command, method);
}

}  // namespace talvo
