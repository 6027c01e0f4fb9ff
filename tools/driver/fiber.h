// A second stack on the same thread. Only one of the two runs at a time, so they share everything without locks.
#pragma once

#include <exception>
#include <functional>
#include <memory>

#include <ucontext.h>

namespace talvo {

class Fiber {
public:
    explicit Fiber(std::function<void()> body);
    Fiber(const Fiber&) = delete;

    /// Runs the body until it yields or ends. What it lets escape is thrown here.
    void resume();
    /// Called by the body: returns from `resume`, and itself returns at the next one.
    void yield();
    bool isFinished() const { return finished_; }

private:
    struct Stack {
        ucontext_t context{};
        const void* bottom = nullptr;
        size_t size = 0;
    };

    static void enter();
    static void switchTo(Stack& from, Stack& to);

    std::function<void()> body_;
    std::unique_ptr<char[]> memory_;
    Stack own_;
    Stack caller_;
    std::exception_ptr escaped_;
    bool finished_ = false;
};

}  // namespace talvo
