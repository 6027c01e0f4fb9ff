// Messages between the workstations: the IM window, which lists them and receives while it is open; a message to
// one of them; and the conversation with one sender.
#include "ui/app/msg_manager.h"
#include "ui/app/task_manager.h"
#include "ui/screen.h"

#include <QPlainTextEdit>
#include <QTime>
#include <QTreeWidget>

namespace talvo {
namespace {

using namespace std::chrono_literals;

// The name this workstation sends under is cUser of the workplace. It is trimmed, as sender names
// are on arrival, so padding cannot make two names of one.
QString ownComputer()
{
    return oApp().workplace().cUser.trimmed();
}

/// The standard messages. None of them is a command: whatever arrives is only shown.
cbo& addStandardMessages(Panel& panel, edt& message, const QString& askToLeave)
{
    auto& standard = panel.add<cbo>("Use Standard Message", Choices{" ", "Ask User to Shutdown"});
    // Choosing the second entry replaces whatever is in the message box; the blank entry leaves it
    // alone. Nothing is sent yet, so the text can still be edited. askToLeave is captured by copy
    // because the caller's string is gone by the time a choice is made.
    standard.onChange([&standard, &message, askToLeave] {
        if (standard.index() == 1) message.set_value(askToLeave);
    });
    return standard;
}

QPlainTextEdit* transcriptIn(Panel& panel)
{
    auto* transcript = new QPlainTextEdit;
    transcript->setReadOnly(true);
    transcript->setMinimumSize(420, 180);
    transcript->setAccessibleName("Transcript");
    panel.place(transcript, true);
    return transcript;
}

// Declared early because the map below holds plain pointers to it. The map does not own the
// windows: each one enters itself when built and takes itself out when destroyed.
class message_receive;
/// One conversation window for each sender, for as long as it is open.
std::map<QString, message_receive*> conversations;

class message_receive : public frm {
public:
    explicit message_receive(const QString& sender)
        : frm({.caption = "Message", .multiOpen = true}), cfrom_(sender.trimmed())
    {
        addButton("Reply", [this] { reply(); });
        addCloseButton();
        // Registering in the constructor lets deliver find the window as soon as loadForm has
        // built it.
        conversations[cfrom_] = this;
    }

    ~message_receive() override
    {
        // A later window for the same sender may have taken the entry over; the comparison keeps
        // this one from removing it.
        if (conversations[cfrom_] == this) conversations.erase(cfrom_);
    }

    void receivemsg(const QString& text, const QString& sender)
    {
        cfrom_ = sender.trimmed();
        title_.setText("Message From: " + cfrom_);
        append(QTime::currentTime().toString("hh:mm:ss") + " - " + text);
    }

private:
    void append(const QString& line) { transcript_->appendPlainText(line + "\n"); }

    void reply()
    {
        const QString text = message_.get_value();
        // Sending comes first: if it throws, the transcript gets no line and the typed text stays
        // in the box. The manager is given no receiver, since it is used here just to send.
        MsgManager(nullptr).send(cfrom_, ownComputer(), text);
        append("Me: " + QTime::currentTime().toString("hh:mm:ss") + " - " + text);
        message_.clear();
    }

    // Members are initialised in the order declared: the title needs cfrom_, and the standard
    // messages need message_.
    QString cfrom_;
    QLabel& title_ = body().heading("Message From: " + cfrom_);
    QPlainTextEdit* transcript_ = transcriptIn(body());
    edt& message_ = body().add<edt>("Message", 3);
    cbo& standard_ =
        addStandardMessages(body(), message_, "Please exit out of the programs, so the EXE can be updated.");
};

class message_send : public frm_dialog {
public:
    explicit message_send(const QString& recipient) : frm_dialog({.caption = "Send Message"}), cto_(recipient.trimmed())
    {
        cmdOk.caption("Send");
    }

private:
    bool onOk() override
    {
        MsgManager(nullptr).send(cto_, ownComputer(), message_.get_value());
        return true;
    }

    QString cto_;
    QLabel& title_ = body().heading("Message To: " + cto_);
    edt& message_ = body().add<edt>("Message", 4);
    cbo& standard_ = addStandardMessages(
        body(), message_, "Please exit out of the programs for a couple of minutes, so the EXE can be updated.");
};

/// Lists the workstations as online or offline, and receives this one's messages while it is open.
class im : public frm {
public:
    im() : frm({.caption = "IM", .saveState = true})
    {
        setWindowFlag(Qt::WindowMinimizeButtonHint, false);
        tree_->setHeaderHidden(true);
        tree_->setAccessibleName("Computers");
        tree_->setMinimumSize(220, 260);
        body().place(tree_, true);
        QObject::connect(tree_, &QTreeWidget::itemClicked, this, [](QTreeWidgetItem* item) {
            guarded([&] {
                const QString name = item->parent() ? item->text(0) : QString();
                oTaskManager().loadForm("message_send", FormType::Modal, {name});
            });
        });
        refreshTimer_.setInterval(10s);
        refreshTimer_.callOnTimeout(this, [this] { guarded([this] { build(); }); });
        addCloseButton();
    }

private:
    void onAfterFormCreated() override
    {
        messages_.startChecking();
        build();
        refreshTimer_.start();
        messages_.check();
    }

    void onClose() override
    {
        refreshTimer_.stop();
        messages_.stopChecking();
    }

    // Static, so it reaches the windows through the conversations map alone. On a first message
    // from a sender padded as "PC1 ", the map has no PC1; loadForm builds a window, which
    // registers itself under the trimmed name, and the lookup below then finds it. Later messages
    // go to that same window while it is open.
    static void deliver(const QString& text, const QString& sender)
    {
        if (!conversations.contains(sender.trimmed()))
            oTaskManager().loadForm("message_receive", FormType::Modeless, {sender});
        if (message_receive* window = conversations[sender.trimmed()]) window->receivemsg(text, sender);
    }

    /// Anew only when the number of either kind has changed.
    void build()
    {
        const auto [online, offline] = MsgManager::computersOnlineAndOffline();
        if (online.size() == onlineCount_ && offline.size() == offlineCount_) return;
        onlineCount_ = online.size();
        offlineCount_ = offline.size();
        tree_->setUpdatesEnabled(false);
        // clear deletes the old items, and the new ones belong to the tree through their parents.
        // Three names online and two offline give two group nodes with three and two children.
        tree_->clear();
        for (const auto& [group, names] : {std::pair{"Online", online}, std::pair{"Offline", offline}}) {
            auto* node = new QTreeWidgetItem(tree_, {group});
            node->setIcon(0, QIcon::fromTheme("user-identity"));
            for (const QString& name : names) new QTreeWidgetItem(node, {name});
            node->setExpanded(true);
        }
        tree_->setUpdatesEnabled(true);
    }

    QTreeWidget* tree_ = new QTreeWidget;
    QTimer refreshTimer_;
    MsgManager messages_{&im::deliver};
    // No list has a size of -1, so the first build cannot return early, even with both lists
    // empty.
    qsizetype onlineCount_ = -1;
    qsizetype offlineCount_ = -1;
};

// The names are those passed to loadForm; the QString is the sender or recipient handed to the
// constructor.
const FormClass<message_receive, QString> receive{"message_receive"};
const FormClass<message_send, QString> send{"message_send"};
const FormClass<im> messenger{"im"};

}  // namespace
}  // namespace talvo
