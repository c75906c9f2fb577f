/*
 * Runs small shell components and screens in a headless test app and checks what they leave
 * behind: rotations, sibling order, captions, stored preferences and device calls. Each test
 * registers its screens, loads one at once, then steps frames so that components can act before
 * anything is read. Screens that need the task bar are loaded after StartAppCore, and an empty
 * "Main" stands in for the chooser that Back leads to. Sounds and vibrations are read from a
 * recording device.
 */
#include <gtest/gtest.h>

#include "core/app_core.h"
#include "core/preferences.h"
#include "platform/core/log.h"
#include "shell/about_display.h"
#include "shell/bring_to_front.h"
#include "shell/rotate.h"
#include "shell/shell_screens.h"
#include "shell/sounds.h"
#include "shell_test_support.h"

using namespace platform;
using namespace shell_test;

namespace {

// A speed of 10 over 60 frames, counted here as one second, should turn the object by 10 at normal
// time, by 5 at half time and not at all at scale 0. The other two axes must stay at zero.
TEST(ShellRotate, TurnsAboutItsAxisAtItsSpeedInScaledTime) {
  struct Case {
    WhichWayToRotate way;
    float timeScale;
    Vec3 perSecond;
  } cases[] = {
      {WhichWayToRotate::AroundX, 1, {10, 0, 0}},
      {WhichWayToRotate::AroundY, 1, {0, 10, 0}},
      {WhichWayToRotate::AroundZ, 1, {0, 0, 10}},
      {WhichWayToRotate::AroundZ, 0, {0, 0, 0}},
      {WhichWayToRotate::AroundX, 0.5f, {5, 0, 0}},
  };
  for (const auto& c : cases) {
    // A new app for each case means that every rotation starts from zero and no time scale carries
    // over.
    test_support::TestApp app;
    // Filled in by the screen builder, which captures it by reference, so it is usable only once
    // the screen has loaded.
    Object* spinner = nullptr;
    app.Register("Spin", [&](Object& root) {
      spinner = &root.AddChild("Spinner");
      spinner->AddComponent<Rotate>(10.0f, c.way);
    });
    app.engine().LoadScreenNow("Spin");
    app.engine().SetTimeScale(c.timeScale);
    app.backend.Frames(60);
    Vec3 r = spinner->Transform().Rotation();
    // The tolerance of 0.2 absorbs small errors added up over the frames, yet is far below the
    // smallest expected turn of 5.
    EXPECT_NEAR(r.x, c.perSecond.x, 0.2f);
    EXPECT_NEAR(r.y, c.perSecond.y, 0.2f);
    EXPECT_NEAR(r.z, c.perSecond.z, 0.2f);
  }
}

TEST(ShellRotate, AnAxisOutsideTheEnumerationFailsEachFrameAndTurnsNothing) {
  test_support::TestApp app;
  LogCapture log;
  Object* spinner = nullptr;
  app.Register("Spin", [&](Object& root) {
    spinner = &root.AddChild("Spinner");
    // The cast forces in a value that is none of the three axes, so the component has to deal with
    // it while running.
    spinner->AddComponent<Rotate>(10.0f, static_cast<WhichWayToRotate>(3));
  });
  app.engine().LoadScreenNow("Spin");
  app.backend.Frames(3);
  EXPECT_TRUE(log.ContainsError("is not a WhichWayToRotate"));
  // Compared exactly, without tolerance: an unknown axis must not move the object even slightly.
  EXPECT_EQ(spinner->Transform().Rotation(), (Vec3{0, 0, 0}));
}

TEST(ShellBringToFront, MovesItsObjectAboveItsSiblingsEachTimeItIsShown) {
  test_support::TestApp app;
  Object* parent = nullptr;
  app.Register("Front", [&](Object& root) {
    parent = &root;
    root.AddChild("Card").AddComponent<BringToFront>();
    root.AddChild("Other");
  });
  app.engine().LoadScreenNow("Front");
  Object* card = parent->FindChild("Card");
  EXPECT_EQ(card->SiblingIndex(), 1);  // woken with the screen, after "Other" was built
  // Pushes "Card" back to index 0, so the check after it is shown again can pass only if the
  // component moved it a second time.
  parent->FindChild("Other")->SetAsLastSibling();
  ASSERT_EQ(card->SiblingIndex(), 0);
  // Switching the object off and on is what counts as showing it again. The screen itself is not
  // reloaded.
  card->SetActive(false);
  card->SetActive(true);
  EXPECT_EQ(card->SiblingIndex(), 1);
}

TEST(ShellAbout, SetsTheTaskBarAndItsBackButtonLeadsToTheChooser) {
  test_support::TestApp app;
  RegisterShellScreens(app.engine().Screens());
  app.Register("Main", [](Object&) {});
  StartAppCore(app.engine());
  app.engine().LoadScreenNow("About");
  app.backend.Frame();
  EXPECT_EQ(TaskBarOf(app).Title(), "Sobre o Tallykeep");
  EXPECT_TRUE(app.driver.LabelShows("Tallykeep"));
  ASSERT_TRUE(app.driver.Tap("Back").ok);
  // The screen change asked for by the tap is checked only after another frame has run.
  app.backend.Frame();
  EXPECT_EQ(app.engine().CurrentScreenName(), "Main");
}

TEST(ShellAbout, WithoutATaskBarDoesNothing) {
  test_support::TestApp app;
  LogCapture log;
  // The component stands alone here: StartAppCore is not called, so there is no task bar for it to
  // set.
  app.Register("Bare", [](Object& root) { root.AddChild("About").AddComponent<AboutDisplay>(); });
  app.engine().LoadScreenNow("Bare");
  app.backend.Frames(2);
  EXPECT_FALSE(log.ContainsError(""));
}

}  // namespace

namespace {

TEST(ShellPreferences, EachSwitchShowsAndStoresItsPreferenceAndTheBackButtonLeadsToTheChooser) {
  test_support::TestApp app;
  RegisterShellScreens(app.engine().Screens());
  app.Register("Main", [](Object&) {});
  StartAppCore(app.engine());
  // Fixes one preference as off before the screen is built, so at least one switch has to start
  // from its off caption.
  ASSERT_TRUE(Preferences::Set(Preference::Vibration, false));
  app.engine().LoadScreenNow("Preferences");
  app.backend.Frame();
  EXPECT_EQ(TaskBarOf(app).Title(), "Configurações");
  auto stateOf = [&](std::string_view key) {
    return app.engine().FindByName(std::string(key))->FindChild("Switch")->FindChild("Caption")->GetComponent<Label>()->Text();
  };
  for (const PreferenceInfo& info : Preferences::All()) {
    SCOPED_TRACE(info.key);
    EXPECT_TRUE(app.driver.LabelShows(std::string(info.caption)));
    // Read before the press, because both checks afterwards expect its opposite. The loop
    // therefore works whatever state a preference starts in.
    const bool before = Preferences::IsOn(info.preference);
    EXPECT_EQ(stateOf(info.key), before ? "Ligado" : "Desligado");
    Object* toggle = app.engine().FindByName(std::string(info.key))->FindChild("Switch");
    // Pressed by position, since every row has a child with the same name, "Switch", and a name
    // alone would not tell them apart.
    app.driver.PressAt(toggle->WorldRect().Center(), 1);
    app.backend.Frame();
    EXPECT_EQ(Preferences::IsOn(info.preference), !before);
    EXPECT_EQ(stateOf(info.key), before ? "Desligado" : "Ligado");
  }
  ASSERT_TRUE(app.driver.Tap("Back").ok);
  app.backend.Frame();
  EXPECT_EQ(app.engine().CurrentScreenName(), "Main");
}

TEST(ShellSounds, SoundsAndVibrationFollowTheirSwitches) {
  test_support::TestApp app;
  app.Register("Bare", [](Object&) {});
  app.engine().LoadScreenNow("Bare");
  RecordingDevice& device = app.backend.GetDevice();
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    ASSERT_TRUE(Preferences::Set(Preference::Sounds, on));
    // The two preferences are given opposite values, so a call that obeyed the wrong one would
    // show. With sounds on, one sound and no vibration are expected; with sounds off, the reverse.
    ASSERT_TRUE(Preferences::Set(Preference::Vibration, !on));
    // Cleared after the preferences are set, so only the two calls below are counted.
    device.sounds.clear();
    device.vibrations = 0;
    sounds::Play(sounds::kClick);
    sounds::Vibrate();
    EXPECT_EQ(device.sounds.size(), on ? 1u : 0u);
    EXPECT_EQ(device.vibrations, on ? 0 : 1);
  }
}

}  // namespace
