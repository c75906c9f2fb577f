/*
 * Steps a coroutine through its waits: an awaiter puts itself in the promise, Advance resumes the
 * frame once that awaiter is ready, and moving or destroying a Routine hands on or ends its sole
 * ownership of the frame.
 */
#include "platform/routine/routine.h"

#include <exception>
#include <string>

#include "platform/core/log.h"
#include "platform/scene/frame_time.h"

namespace platform {

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Exception in routine: ") + e.what());
  } catch (...) {
    Log::Error("Exception in routine");
  }
}

Routine::Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool Routine::Done() const { return !handle_ || handle_.done(); }

void Routine::Advance() {
  if (Done()) return;
  auto& promise = handle_.promise();
  if (promise.waiting && !promise.waiting->Ready()) return;
  // Cleared first, since resuming ends the awaiter's life inside the frame; the next co_await
  // stores its own.
  promise.waiting = nullptr;
  handle_.resume();
}

WaitSeconds::WaitSeconds(double seconds) : until(SceneTime() + seconds) {}

double Routine::DueTime() const {
  if (!handle_ || handle_.done()) return Awaiting::kNever;
  const Awaiting* waiting = handle_.promise().waiting;
  return waiting ? waiting->DueTime() : 0;
}

// The slack absorbs rounding in summed frame times: a wait until 3 ends at 2.9999995.
bool WaitSeconds::Ready() { return SceneTime() >= until - 1e-6; }

}  // namespace platform
