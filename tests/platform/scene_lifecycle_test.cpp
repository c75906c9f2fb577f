/*
 * Pins down the order in which the engine calls components and when screen changes happen.
 * Recorder appends its name and callback to the shared events list, and tests clear that list just
 * before the stretch they compare, since it outlives each test. Screens are registered as builder
 * functions, loaded at once with LoadScreenNow or queued with LoadScreen, then driven frame by
 * frame. Other cases cover hidden, kept and destroyed objects, a throwing component and an
 * unregistered screen name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/scene/engine.h"
#include "support/test_app.h"

using namespace platform;

namespace {

std::vector<std::string> events;

class Recorder : public Component {
 public:
  explicit Recorder(std::string name) : name_(std::move(name)) {}
  void Awake() override { events.push_back(name_ + ".Awake"); }
  void OnEnable() override { events.push_back(name_ + ".OnEnable"); }
  void Start() override { events.push_back(name_ + ".Start"); }
  void Update(float) override { events.push_back(name_ + ".Update"); }
  void OnDestroy() override { events.push_back(name_ + ".OnDestroy"); }

 private:
  std::string name_;
};

class Thrower : public Component {
 public:
  void Update(float) override { throw std::runtime_error("boom"); }
  // The engine's error line carries this name, which the exception test matches.
  const char* TypeName() const override { return "Thrower"; }
};

// Asks for its own object's destruction while it is still waking; only Start leaves a trace in
// events, so an empty list means Start was not reached.
class SelfDestroyer : public Component {
 public:
  void Awake() override { GetEngine().Destroy(GetObject()); }
  void Start() override { events.push_back("SelfDestroyer.Start"); }
};

void TwoLevels(Object& root) {
  Object& a = root.AddChild("A");
  a.AddComponent<Recorder>("A");
  a.AddChild("B").AddComponent<Recorder>("B");
}

}  // namespace

TEST(SceneLifecycle, ScreenWakesInHierarchyOrderThenStartsBeforeFirstUpdate) {
  test_support::TestApp app;
  events.clear();
  app.Register("S", TwoLevels);
  app.engine().LoadScreenNow("S");
  // Each object is woken and enabled before its child is touched, so A.OnEnable precedes B.Awake.
  EXPECT_EQ(events, (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
  events.clear();
  app.backend.Frame();
  // Both Starts come before the first Update, so an Update may count on what other components set
  // up in Start.
  EXPECT_EQ(events, (std::vector<std::string>{"A.Start", "B.Start", "A.Update", "B.Update"}));
}

TEST(SceneLifecycle, InstanceWakesAtOnceAndStartsBeforeItsNextUpdate) {
  test_support::TestApp app;
  app.Register("S", [](Object&) {});
  app.engine().LoadScreenNow("S");
  events.clear();
  Object& root = *app.engine().Roots().front();
  // The builder runs and the new object wakes inside this call; only Start is left for the next
  // frame.
  Object& item = app.engine().Instantiate([](Object& o) { o.AddComponent<Recorder>("I"); }, root);
  EXPECT_EQ(events, (std::vector<std::string>{"I.Awake", "I.OnEnable"}));
  // A new instance goes behind its existing siblings, hence the last index.
  EXPECT_EQ(item.SiblingIndex(), int(root.Children().size()) - 1);
  events.clear();
  app.backend.Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"I.Start", "I.Update"}));
}

TEST(SceneLifecycle, InactiveObjectWakesWhenShownAndSkipsUpdatesWhileHidden) {
  test_support::TestApp app;
  app.Register("S", [](Object& root) {
    Object& hidden = root.AddChild("Hidden");
    hidden.AddComponent<Recorder>("H");
    hidden.SetActive(false);
  });
  app.engine().LoadScreenNow("S");
  app.backend.Frame();
  Object* hidden = app.engine().Roots().front()->FindChild("Hidden");
  events.clear();
  app.backend.Frame();
  EXPECT_TRUE(events.empty());
  hidden->SetActive(true);
  // Awake was held back while the object was hidden and runs inside SetActive, with no frame
  // needed.
  EXPECT_EQ(events, (std::vector<std::string>{"H.Awake", "H.OnEnable"}));
  hidden->SetActive(false);
  hidden->SetActive(true);
  EXPECT_EQ(events.back(), "H.OnEnable");
  // Showing the object a second time repeats OnEnable but not Awake, so one-time setup belongs in
  // Awake.
  EXPECT_EQ(std::count(events.begin(), events.end(), "H.Awake"), 1);
}

TEST(SceneLifecycle, LoadScreenTakesEffectAtTheEndOfTheFrameAndKeepsKeptObjects) {
  test_support::TestApp app;
  app.Register("First", [](Object& root) {
    Object& kept = root.AddChild("Kept");
    kept.AddComponent<Recorder>("K");
    root.AddChild("Gone").AddComponent<Recorder>("G");
  });
  app.Register("Second", [](Object& root) { root.AddChild("New"); });
  app.engine().LoadScreenNow("First");
  Object* kept = app.engine().FindByName("Kept");
  // Has to happen before the switch, which destroys what the old screen still owns.
  app.engine().KeepAcrossScreens(*kept);
  app.backend.Frame();
  app.engine().LoadScreen("Second");
  // LoadScreen only queues the change; the old screen still gets the whole next frame.
  EXPECT_EQ(app.engine().CurrentScreenName(), "First");
  events.clear();
  app.backend.Frame();
  EXPECT_EQ(app.engine().CurrentScreenName(), "Second");
  // Searched for rather than compared as a list, because the same frame also records updates of
  // the old screen.
  EXPECT_NE(std::find(events.begin(), events.end(), "G.OnDestroy"), events.end());
  // Comparing pointers shows that the very same object survived, not a rebuilt one of that name.
  EXPECT_EQ(app.engine().FindByName("Kept"), kept);
  EXPECT_EQ(app.engine().FindByName("Gone"), nullptr);
}

TEST(SceneLifecycle, UnknownScreenIsAnErrorLineAndTheCurrentScreenStays) {
  test_support::TestApp app;
  app.Register("S", TwoLevels);
  app.engine().LoadScreenNow("S");
  LogCapture log;
  app.engine().LoadScreen("Nowhere");
  // The queued name is dealt with during a frame, so the checks must come after one.
  app.backend.Frame();
  EXPECT_TRUE(log.ContainsError("Unknown screen: Nowhere"));
  EXPECT_EQ(app.engine().CurrentScreenName(), "S");
}

TEST(SceneLifecycle, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
  test_support::TestApp app;
  app.Register("S", [](Object& root) {
    // Placed ahead of R, so that R.Update can only be recorded if the frame carries on past the
    // exception.
    root.AddChild("T").AddComponent<Thrower>();
    root.AddChild("R").AddComponent<Recorder>("R");
  });
  app.engine().LoadScreenNow("S");
  LogCapture log;
  events.clear();
  app.backend.Frame();
  EXPECT_TRUE(log.ContainsError("Exception in Thrower Update: boom"));
  EXPECT_NE(std::find(events.begin(), events.end(), "R.Update"), events.end());
}

TEST(SceneLifecycle, ObjectDestroyedInAwakeNeverStarts) {
  test_support::TestApp app;
  app.Register("S", [](Object& root) { root.AddChild("D").AddComponent<SelfDestroyer>(); });
  app.engine().LoadScreenNow("S");
  events.clear();
  app.backend.Frames(2);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(app.engine().FindByName("D"), nullptr);
}

TEST(SceneLifecycle, FindWithTagFindsActiveObjectsOnly) {
  test_support::TestApp app;
  app.Register("S", [](Object& root) {
    Object& bar = root.AddChild("Bar");
    bar.SetTag("TaskBar");
  });
  app.engine().LoadScreenNow("S");
  ASSERT_NE(app.engine().FindWithTag("TaskBar"), nullptr);
  // Once hidden, the object can't be found by tag any more, so code that wants to show it again
  // must keep its own pointer.
  app.engine().FindWithTag("TaskBar")->SetActive(false);
  EXPECT_EQ(app.engine().FindWithTag("TaskBar"), nullptr);
}
