/*
 * Run automation scripts against a small counter screen and check the exit status, the output and
 * the error text. CounterScreen builds a label that starts at 0 and a button that raises it;
 * RunText feeds a script to RunScript and gathers both streams. The screen has to be loaded before
 * a script runs.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/automation/script.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "support/test_app.h"

using namespace platform;

namespace {

void CounterScreen(Object& root) {
  Object& value = root.AddChild("Value");
  value.Transform().Place({0.5f, 0}, {0, 100}, {400, 100});
  auto& label = value.AddComponent<Label>("0");
  Object& plus = root.AddChild("Plus");
  plus.Transform().Place({0.5f, 0.5f}, {0, 0}, {200, 200});
  plus.AddComponent<Image>();
  plus.AddChild("Caption").AddComponent<Label>("Somar");
  // The label's own text is the counter's only state, so it must stay a number for stoi. The
  // reference needs the label to outlive the button.
  plus.AddComponent<Button>().OnClick([&label] { label.SetText(std::to_string(std::stoi(label.Text()) + 1)); });
}

struct Run {
  int status;
  std::string out, err;
};

Run RunText(test_support::TestApp& app, const std::string& text) {
  std::istringstream script(text);
  std::ostringstream out, err;
  int status = RunScript(app.backend, script, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace

TEST(Script, RunsCommandsAgainstTheScreen) {
  test_support::TestApp app;
  app.Register("Counter", CounterScreen);
  app.engine().LoadScreenNow("Counter");
  auto shot = (app.DataDir() / "counter.png").string();
  // One tap goes by caption and one by object name, taking the counter from 0 to 2. quit has to
  // end the script, since the tap after it would fail and make the status 1.
  auto run = RunText(app, "# a comment\n\ntap Somar\ntap Plus\nwait 0.5\nexpect 2\nwaitfor 2 1\nbackground 90\ndraw\nscreenshot " +
                              shot + "\ndump\nquit\ntap Nothing\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(std::filesystem::exists(shot));
  EXPECT_NE(run.out.find("Canvas/Value [Label] text=\"2\""), std::string::npos) << run.out;
}

TEST(Script, AFailedCommandSaysWhyAndExitsWithOne) {
  struct Case {
    std::string script, why;
  } cases[] = {
      {"tap Nada\n", "script line 1: tap Nada: no visible control named or showing \"Nada\""},
      {"expect 5\n", "no visible label shows \"5\""},
      {"waitfor 7 0.5\n", "no visible label showed \"7\" within 0.5 s"},
      {"tap Plus\nfly away\n", "script line 2: fly away: not a command"},
      {"hold Plus\n", "not a command"},
  };
  for (const auto& c : cases) {
    // A new app for each case puts the counter back to 0, so no case depends on taps made by
    // another.
    test_support::TestApp app;
    app.Register("Counter", CounterScreen);
    app.engine().LoadScreenNow("Counter");
    auto run = RunText(app, c.script);
    EXPECT_EQ(run.status, 1) << c.script;
    EXPECT_NE(run.err.find(c.why), std::string::npos) << run.err;
  }
}
