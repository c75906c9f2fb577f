/*
 * Checks that a component's routine can pause for engine time, then for an HTTP reply, and that it
 * stops with its screen. Waiter writes each stage into a Progress owned by the test, while
 * RunUntil alternates network polls with frames until a condition holds. Two clocks are in play:
 * waits count engine time, a sixtieth of a second per frame, but replies take real time. The last
 * test covers how long the engine may sleep before work is due.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/net/http_client.h"
#include "platform/routine/http_await.h"
#include "platform/scene/engine.h"
#include "support/local_http_server.h"
#include "support/test_app.h"

using namespace platform;

namespace {

// Lives in the test rather than in Waiter, because the results are read after the screen and its
// components may be gone. The -1 stands for a wait that never ended.
struct Progress {
  int frameWaited = -1;
  bool replyRead = false;
  long status = 0;
};

class Waiter : public Component {
 public:
  Waiter(Progress& p, std::string url) : progress_(p), url_(std::move(url)) {}
  void Start() override { StartRoutine(Run()); }

 private:
  Routine Run() {
    double started = GetEngine().Time();
    co_await WaitSeconds(3);
    // Three seconds at 60 frames make 180; rounding keeps a sum such as 179.9999 from being cut to
    // 179.
    progress_.frameWaited = int(std::lround((GetEngine().Time() - started) * 60));
    HttpRequest request;
    request.url = url_;
    HttpResponse reply = co_await Fetch(std::move(request));
    // No co_await separates this from the next line, so a test that sees replyRead also sees the
    // status.
    progress_.replyRead = true;
    progress_.status = reply.status;
  }
  Progress& progress_;
  std::string url_;
};

// Gives up silently after ten real seconds, so callers must check the outcome themselves.
void RunUntil(test_support::TestApp& app, const std::function<bool()>& done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    HttpClient::Shared().Poll(5);
    app.backend.Frame();
  }
}

}  // namespace

TEST(Routine, WaitsItsSecondsThenReadsTheReply) {
  test_support::LocalHttpServer server;
  server.Server().Get("/feed", [](const httplib::Request&, httplib::Response& res) { res.status = 202; });
  test_support::TestApp app;
  Progress progress;
  app.Register("S", [&](Object& root) { root.AddChild("W").AddComponent<Waiter>(progress, server.Url("/feed")); });
  app.engine().LoadScreenNow("S");
  RunUntil(app, [&] { return progress.replyRead; });
  EXPECT_EQ(progress.frameWaited, 180);
  EXPECT_TRUE(progress.replyRead);
  EXPECT_EQ(progress.status, 202);
}

TEST(Routine, DiesWithItsScreenSoALateReplyIsNeverRead) {
  test_support::LocalHttpServer server;
  server.Server().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    res.set_content("late", "text/plain");
  });
  test_support::TestApp app;
  Progress progress;
  app.Register("S", [&](Object& root) { root.AddChild("W").AddComponent<Waiter>(progress, server.Url("/slow")); });
  app.Register("Next", [](Object&) {});
  app.engine().LoadScreenNow("S");
  app.backend.Frames(181);  // past the wait: the request is in flight
  app.engine().LoadScreen("Next");
  app.backend.Frame();
  RunUntil(app, [] { return !HttpClient::Shared().Busy(); });
  // Outlasts the handler's 300 ms, so the server has finished with the request before the final
  // frames run.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  app.backend.Frames(5);
  EXPECT_FALSE(progress.replyRead);
}

namespace {

// Waits as told, or asks for frames: what a sleeping loop has to wake for.
class Scheduled : public Component {
 public:
  enum class Kind { TimedWait, Condition, Request };
  explicit Scheduled(Kind kind) : kind_(kind) {}
  void Start() override {
    if (kind_ == Kind::TimedWait) StartRoutine(Timed());
    if (kind_ == Kind::Condition) StartRoutine(Polled());
  }
  void Update(float) override {
    // Asked again in each update, so the time left is still 0.4 after two frames instead of
    // counting down.
    if (kind_ == Kind::Request) GetEngine().RequestFrameIn(0.4);
  }

 private:
  Routine Timed() { co_await WaitSeconds(3); }
  Routine Polled() { co_await WaitUntil([] { return false; }); }
  Kind kind_;
};

}  // namespace

TEST(Routine, TheEngineTellsWhenSomethingIsNextDue) {
  struct Case {
    std::optional<Scheduled::Kind> kind;
    double due;
  } cases[] = {{std::nullopt, Awaiting::kNever},
               {Scheduled::Kind::TimedWait, 3 - 1.0 / 60},
               {Scheduled::Kind::Condition, 0},
               {Scheduled::Kind::Request, 0.4}};
  for (const auto& c : cases) {
    test_support::TestApp app;
    app.Register("S", [&](Object& root) {
      if (c.kind) root.AddComponent<Scheduled>(*c.kind);
    });
    app.engine().LoadScreenNow("S");
    app.backend.Frames(2);
    // The timed wait starts in the first frame and loses one sixtieth in the second, leaving about
    // 2.983. The tolerance is far below one frame, so being off by a frame fails.
    EXPECT_NEAR(app.engine().SecondsUntilDue(), c.due, 1e-3) << (c.kind ? int(*c.kind) : -1);
  }
}
