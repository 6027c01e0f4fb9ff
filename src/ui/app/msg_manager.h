// Short messages between the workstations of one installation, through the table UMSG that each of them polls.
// No menu of the standard program starts one.
#pragma once

#include <QLabel>
#include <QTimer>

#include <functional>

namespace talvo {

class MsgManager {
public:
    /// The text that has its receiver shut the program down a minute later. It lapses unless fetched in ten seconds.
    static constexpr char shutDownCommand[] = "CRW_QEFBCDJV";

    using Receiver = std::function<void(const QString& text, const QString& sender)>;
    explicit MsgManager(Receiver receiveMsg);

    void startChecking() { checkTimer_.start(); }
    void stopChecking() { checkTimer_.stop(); }
    /// Delivers what waits for this workstation, each message once.
    void check();
    void send(const QString& receiver, const QString& sender, const QString& text);

private:
    void initShutDown();

    Receiver receiveMsg_;
    QTimer checkTimer_;
    QLabel notice_;  // Also the context of the delayed steps, which so end with this object.
};

}  // namespace talvo
