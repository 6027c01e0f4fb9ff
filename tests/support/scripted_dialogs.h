// Stands in for the user: notes every message, and answers questions from a script.
#pragma once

#include "base/dialogs.h"

#include <QStringList>

#include <deque>

namespace talvo {

class ScriptedDialogs : public Dialogs {
public:
    /// The answers to the next questions, in order. A question beyond them fails the test.
    void willAnswer(std::initializer_list<Answer> answers) { answers_.insert(answers_.end(), answers); }

    /// The texts shown since this was last called.
    QStringList takeShown() { return std::exchange(shown_, {}); }

    Answer show(const Message& message) override;

private:
    std::deque<Answer> answers_;
    QStringList shown_;
};

}  // namespace talvo
