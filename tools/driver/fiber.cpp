/*
 * Runs a function on a stack of its own and swaps contexts with the caller on the same thread.
 * Each resume enters the body or continues it after its last yield, and a yield or the body's end
 * returns to that resume. An exception is caught on the body's stack and thrown again on the
 * caller's, since it cannot unwind from one to the other.
 */
#include "tools/driver/fiber.h"

#include <utility>

// The address sanitizer must be told when the stack changes. Without it these are null.
extern "C" {
[[gnu::weak]] void __sanitizer_start_switch_fiber(void** fakeStack, const void* bottom, size_t size);
[[gnu::weak]] void __sanitizer_finish_switch_fiber(void* fakeStack, const void** formerBottom, size_t* formerSize);
}

namespace talvo {
namespace {

constexpr size_t stackSize = 16 << 20;

Fiber* entering = nullptr;

}  // namespace

Fiber::Fiber(std::function<void()> body) : body_(std::move(body)), memory_(new char[stackSize])
{
    own_.bottom = memory_.get();
    own_.size = stackSize;
    getcontext(&own_.context);
    own_.context.uc_stack = {.ss_sp = memory_.get(), .ss_size = stackSize};
    makecontext(&own_.context, enter, 0);
}

void Fiber::resume()
{
    // The entry function takes no arguments, so it finds its fiber here on the first switch.
    entering = this;
    switchTo(caller_, own_);
    if (escaped_) std::rethrow_exception(std::exchange(escaped_, nullptr));
}

void Fiber::yield()
{
    switchTo(own_, caller_);
}

void Fiber::enter()
{
    Fiber& fiber = *entering;
    if (__sanitizer_finish_switch_fiber)
        __sanitizer_finish_switch_fiber(nullptr, &fiber.caller_.bottom, &fiber.caller_.size);
    try {
        fiber.body_();
    } catch (...) {
        fiber.escaped_ = std::current_exception();
    }
    fiber.finished_ = true;
    // Not to be resumed again: enter would return, and without a uc_link that ends the thread.
    fiber.yield();
}

void Fiber::switchTo(Stack& from, Stack& to)
{
    void* fakeStack = nullptr;
    if (__sanitizer_start_switch_fiber) __sanitizer_start_switch_fiber(&fakeStack, to.bottom, to.size);
    swapcontext(&from.context, &to.context);
    if (__sanitizer_finish_switch_fiber) __sanitizer_finish_switch_fiber(fakeStack, nullptr, nullptr);
}

}  // namespace talvo
