/*
 * Checks how the modal dialogs fade, take input and report the choice made. A dialog goes from
 * hidden through a fade to open, and through another fade back to hidden; the tests move it along
 * by running frames. Two flags of its PanelGroup matter: blocking input keeps taps from the screen
 * beneath, accepting input lets the dialog's own buttons work. DialogScreen puts a counting button
 * under the dialog, so a tap that gets through is noticed.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/ui/panel_group.h"
#include "shell/initial_points_modal.h"
#include "shell_test_support.h"

using namespace platform;
using namespace shell_test;

namespace {

// A screen button under a two-button dialog; the callbacks record how the dialog stood.
struct DialogScreen {
  // Null until Build has run, which happens when the fixture loads the screen.
  BasicModal* modal = nullptr;
  int underTaps = 0;
  int confirms = 0;
  int cancels = 0;
  // Both start at the opposite of what the tests expect, so a callback that never ran cannot pass
  // for one that found the dialog hidden.
  bool blockedAtCallback = true;
  float alphaAtCallback = 1;

  void Build(Object& root) {
    // Added before the dialog, so that the dialog lies over it.
    Object& under = root.AddChild("Under");
    under.Transform().Stretch();
    under.AddComponent<Image>();
    under.AddComponent<Button>().OnClick([this] { ++underTaps; });
    modal = &MakeBasicModal(root, "Dialog", "OK", "Voltar");
    modal->SetOnConfirm([this] { Record(confirms); });
    modal->SetOnCancel([this] { Record(cancels); });
  }
  // The state is copied while the callback runs, because by the time the test looks again the
  // moment has passed.
  void Record(int& count) {
    ++count;
    auto* group = modal->GetObject().GetComponent<PanelGroup>();
    blockedAtCallback = group->BlocksInput();
    alphaAtCallback = group->Alpha();
  }
};

class ShellDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.Register("Dialog", [this](Object& root) { screen.Build(root); });
    app.engine().LoadScreenNow("Dialog");
    app.backend.Frame();
  }
  PanelGroup& Group() { return *screen.modal->GetObject().GetComponent<PanelGroup>(); }

  test_support::TestApp app;
  DialogScreen screen;
};

TEST_F(ShellDialogTest, OpeningFadeSwallowsTapsAndTheDialogAcceptsThemWhenItEnds) {
  screen.modal->Show("Aviso", "Tem certeza?");
  EXPECT_TRUE(Group().BlocksInput());
  EXPECT_FALSE(Group().AcceptsInput());
  app.driver.PressAt({20, 20}, 1);  // the screen beneath, during the fade
  // The driver delivers the tap, but the dialog drops it: confirms is still zero after the fade.
  ASSERT_TRUE(app.driver.Tap("OK").ok);
  EXPECT_EQ(screen.underTaps, 0);
  app.backend.Frames(6);
  EXPECT_EQ(screen.confirms, 0);
  EXPECT_TRUE(Group().AcceptsInput());
  EXPECT_FLOAT_EQ(Group().Alpha(), 1);
}

TEST_F(ShellDialogTest, ASecondTapDuringTheClosingFadeDoesNothingAndTheCallbackRunsWhenHidden) {
  struct Case {
    const char* button;
    // Pointers to members let one loop check both buttons, each time with the other counter
    // expected to stay at zero.
    int DialogScreen::*count;
    int DialogScreen::*other;
  } cases[] = {{"OK", &DialogScreen::confirms, &DialogScreen::cancels},
               {"Voltar", &DialogScreen::cancels, &DialogScreen::confirms}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    screen.confirms = screen.cancels = 0;
    screen.modal->Show();
    app.backend.Frames(8);
    ASSERT_TRUE(app.driver.Tap(c.button).ok);
    EXPECT_EQ(screen.*c.count, 0);  // still fading out
    // The result is ignored, since all that matters is that the count below is 1 and not 2.
    app.driver.Tap(c.button);
    app.backend.Frames(8);
    EXPECT_EQ(screen.*c.count, 1);
    EXPECT_EQ(screen.*c.other, 0);
    EXPECT_FALSE(screen.blockedAtCallback);
    EXPECT_FLOAT_EQ(screen.alphaAtCallback, 0);
    // Once hidden, the dialog lets the same spot reach the button beneath.
    app.driver.PressAt({20, 20}, 1);
    EXPECT_EQ(screen.underTaps, 1);
    screen.underTaps = 0;
  }
}

TEST_F(ShellDialogTest, EmptyFieldMessageNamesTheFieldInBoldAndConfirmOnlyCloses) {
  screen.modal->ShowEmptyField("E-mail");
  EXPECT_EQ(screen.modal->Title(), "Campo obrigatório");
  EXPECT_EQ(screen.modal->Description(), "Por favor, preencha o campo <color=black><b>E-mail</b></color>.");
  app.backend.Frames(8);
  // The label is matched by its visible text, without the markup tags that Description returns.
  EXPECT_TRUE(app.driver.LabelShows("Por favor, preencha o campo E-mail."));
  ASSERT_TRUE(app.driver.Tap("OK").ok);
  app.backend.Frames(8);
  // The confirm callback set in Build is not called for this message.
  EXPECT_EQ(screen.confirms, 0);
  EXPECT_FALSE(Group().BlocksInput());
  ASSERT_TRUE(screen.modal->OnCancel());  // the cancel callback is kept
}

TEST_F(ShellDialogTest, ACallbackMayShowTheSameDialogAgain) {
  screen.modal->SetOnConfirm([this] { screen.modal->Show("De novo"); });
  screen.modal->Show();
  app.backend.Frames(8);
  ASSERT_TRUE(app.driver.Tap("OK").ok);
  // Covers two fades in a row: the closing one, then the opening one started by the callback,
  // which runs only when the dialog is hidden.
  app.backend.Frames(14);
  EXPECT_EQ(screen.modal->Description(), "De novo");
  EXPECT_TRUE(Group().AcceptsInput());
  EXPECT_TRUE(Group().BlocksInput());
  EXPECT_FLOAT_EQ(Group().Alpha(), 1);
}

TEST(ShellInitialPointsModal, ValueIsTheTextExactlyAsTyped) {
  test_support::TestApp app;
  InitialPointsModal* modal = nullptr;
  app.Register("Points", [&modal](Object& root) {
    modal = &MakeInitialPointsModal(root, "Suggestion", "Sugerir", "Qual jogo?", "Nome", TextField::Content::Standard);
  });
  app.engine().LoadScreenNow("Points");
  modal->Show();
  app.backend.Frames(8);
  // Outer spaces, an emoji and an empty text must all come back unchanged.
  for (const std::string typed : {" Canastra ", "Truco Mineiro 🃏", ""}) {
    // Cleared first, so the text of the previous round cannot mix with the new one.
    modal->GetObject().FindChild("Value")->GetComponent<TextField>()->SetText("");
    if (!typed.empty()) ASSERT_TRUE(app.driver.Type("Value", typed).ok);
    EXPECT_EQ(modal->Value(), typed);
  }
}

}  // namespace

namespace {

TEST_F(ShellDialogTest, EscapeCancelsTheOpenDialogOnlyOnceItAcceptsInput) {
  using K = KeyboardHandler::Key;
  // The result only says that the key was delivered; of the three presses just the last one counts
  // as a cancel.
  ASSERT_TRUE(app.driver.PressKey(K::Escape).ok);  // hidden: nothing to close
  screen.modal->Show("Aviso", "Tem certeza?");
  ASSERT_TRUE(app.driver.PressKey(K::Escape).ok);  // still fading in
  app.backend.Frames(10);
  ASSERT_TRUE(app.driver.PressKey(K::Escape).ok);
  app.backend.Frames(10);
  EXPECT_EQ(screen.cancels, 1);
  EXPECT_EQ(screen.confirms, 0);
  EXPECT_FALSE(Group().BlocksInput());
}

}  // namespace
