/*
 * Notes each message before answering it; a plain OK box uses up no scripted answer, and a
 * question beyond the script fails but still gets No or Cancel.
 */
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace talvo {

Answer ScriptedDialogs::show(const Message& message)
{
    shown_ << message.text;
    if (message.buttons == Buttons::Ok) return Answer::Ok;
    if (answers_.empty()) {
        ADD_FAILURE() << "Unexpected question: " << message.text.toStdString();
        return message.buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
    const Answer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

}  // namespace talvo
