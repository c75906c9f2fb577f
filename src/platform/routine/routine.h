#pragma once
// Request routines: C++20 coroutines that run on the main loop.
//
//   Routine LoadFeed() {
//     co_await WaitSeconds(3);
//     HttpResponse reply = co_await Fetch(request);   // see routine/http_await.h
//     ...
//   }
//   StartRoutine(LoadFeed());   // in a Component: owned by it, destroyed with it
//
// A routine runs at once up to its first co_await; the engine then checks its wait once per
// frame, after the components' Update, and resumes it when the wait is over. Destroying the
// routine (its owner was destroyed) destroys its frame and whatever it was waiting on, so a
// reply that arrives later is never read. An exception escaping a routine is logged as an
// error line and ends the routine.
#include <coroutine>
#include <functional>

namespace platform {

// Something a routine waits on; polled once per frame.
class Awaiting {
 public:
  static constexpr double kNever = 1e300;
  virtual ~Awaiting() = default;
  virtual bool Ready() = 0;
  // Scene time from which Ready() may hold, so a sleeping loop knows when to wake: 0 when it
  // must be asked every frame, kNever when something else wakes the loop (a reply).
  virtual double DueTime() const { return 0; }
};

class Routine {
 public:
  struct promise_type {
    Awaiting* waiting = nullptr;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  Routine(Routine&& other) noexcept;
  Routine& operator=(Routine&& other) noexcept;
  ~Routine();

  bool Done() const;
  // Resumes the routine when it has not run yet or its wait is over.
  void Advance();
  // When its wait may be over (Awaiting::DueTime); 0 when it has not waited yet.
  double DueTime() const;

 private:
  explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  std::coroutine_handle<promise_type> handle_;
};

// Base for awaiters: stores itself as what the routine waits on.
template <class Derived>
struct AwaiterBase : Awaiting {
  bool await_ready() { return static_cast<Derived*>(this)->Ready(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) { h.promise().waiting = this; }
};

// Waits `seconds` of scaled frame time, counted from the frame it was started in.
struct WaitSeconds : AwaiterBase<WaitSeconds> {
  explicit WaitSeconds(double seconds);
  bool Ready() override;
  double DueTime() const override { return until; }
  void await_resume() {}
  double until;
};

// Waits until `condition` holds (checked once per frame).
struct WaitUntil : AwaiterBase<WaitUntil> {
  explicit WaitUntil(std::function<bool()> condition) : condition(std::move(condition)) {}
  bool Ready() override { return condition(); }
  void await_resume() {}
  std::function<bool()> condition;
};

}  // namespace platform
