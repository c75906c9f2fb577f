#pragma once
// Awaiting an HTTP request inside a routine.
//
//   HttpResponse reply = co_await Fetch(std::move(request));
//
// The request starts when the routine suspends and lives in the routine's frame: destroying
// the routine (its owner is gone) cancels the transfer, so its reply is never read.
#include <optional>

#include "platform/net/http_client.h"
#include "platform/routine/routine.h"

namespace platform {

struct Fetch : AwaiterBase<Fetch> {
  explicit Fetch(HttpRequest request) : request(std::move(request)) {}
  Fetch(Fetch&&) = delete;

  bool Ready() override { return reply.has_value(); }
  // The reply's arrival wakes the loop.
  double DueTime() const override { return kNever; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    h.promise().waiting = this;
    handle = HttpClient::Shared().Send(std::move(request), [this](HttpResponse r) { reply = std::move(r); });
  }
  HttpResponse await_resume() { return std::move(*reply); }

  HttpRequest request;
  std::optional<HttpResponse> reply;
  RequestHandle handle;
};

}  // namespace platform
