// Short messages between the workstations of one installation, through the table UMSG that each of them polls.
// No menu of the standard program starts one. A message is only ever shown: no text makes its receiver do anything.
#pragma once

#include <QDateTime>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace talvo {

class MsgManager {
public:
    using Receiver = std::function<void(const QString& text, const QString& sender)>;
    explicit MsgManager(Receiver receiveMsg);

    /// While it checks, the other workstations see this one online.
    void startChecking();
    void stopChecking();
    /// Delivers what waits for this workstation, each message once.
    void check();
    void send(const QString& receiver, const QString& sender, const QString& text);

    /// The computers whose message service has checked within the last minute, and the others that have signed
    /// in, each in alphabetical order.
    static std::pair<QStringList, QStringList> computersOnlineAndOffline();

private:
    void notePresence();

    Receiver receiveMsg_;
    QTimer checkTimer_;
    QDateTime lastNoted_;
};

}  // namespace talvo
