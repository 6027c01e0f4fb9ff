// How code without windows asks and tells the user. The program shows message boxes; tests answer from a script.
#pragma once

#include "base/text.h"

#include <QString>

namespace talvo {

enum class Icon { None, Stop, Question, Warning, Information };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { Ok, Cancel, Yes, No, Abort, Retry, Ignore };

struct Message {
    QString text;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    QString title = programTitle;
    /// The button that Enter presses; the first one when the box has no such button.
    Answer preferred = Answer::Ok;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    /// Waits for the answer, so it is never called while a transaction is open.
    virtual Answer show(const Message& message) = 0;

    void inform(const QString& text) { show({text, Icon::Information}); }
    void warn(const QString& text) { show({text, Icon::Warning}); }
    void stop(const QString& text) { show({text, Icon::Stop}); }
    /// True for Yes.
    bool ask(const QString& question, Answer preferred = Answer::Yes)
    {
        return show({question, Icon::Question, Buttons::YesNo, programTitle, preferred}) == Answer::Yes;
    }
    Answer askOrCancel(const QString& question) { return show({question, Icon::Question, Buttons::YesNoCancel}); }
};

}  // namespace talvo
