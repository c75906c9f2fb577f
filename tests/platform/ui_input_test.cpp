/*
 * Runs widgets inside a TestApp and checks what their handlers recorded. A test registers a
 * builder for a screen, loads it, sends taps or keys or advances frames, and then compares
 * counters, strings and widget state. Builders fill in the widget pointers that tests use, so
 * those are valid only after the screen has loaded. Tap routing, buttons, tweens, text fields,
 * toggles and keyboard focus are covered, with tween timing counted in frames of 1/60 second.
 */
#include <gtest/gtest.h>

#include "platform/scene/engine.h"
#include "platform/ui/ui_tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/text_field.h"
#include "platform/ui/toggle.h"
#include "support/test_app.h"

using namespace platform;

namespace {

// A full-screen button with a dialog panel over it whose group flags the test sets.
struct Stack {
  // Clicks received by the full-screen button and by the dialog's Ok button.
  int below = 0;
  int above = 0;
  // Borrowed from the object tree; null until BuildStack has run.
  PanelGroup* dialog = nullptr;
};

// Dialog is added after Under, which puts it on top. Both buttons write to `stack` by reference,
// so it has to outlive any tap.
void BuildStack(Object& root, Stack& stack) {
  Object& under = root.AddChild("Under");
  under.Transform().Stretch();
  under.AddComponent<Image>();
  under.AddComponent<Button>().OnClick([&stack] { ++stack.below; });
  Object& dialog = root.AddChild("Dialog");
  dialog.Transform().Stretch();
  // The test overwrites both flags before it taps.
  stack.dialog = &dialog.AddComponent<PanelGroup>(1, false, true);
  // Makes the dialog's background a tap target too, not just its Ok button.
  dialog.AddComponent<Image>().SetCatchesTaps(true);
  Object& ok = dialog.AddChild("Ok");
  ok.Transform().Place({0.5f, 0.5f}, {0, 0}, {200, 100});
  ok.AddComponent<Button>().OnClick([&stack] { ++stack.above; });
}

}  // namespace

// Blocking decides whether the dialog stops the tap at all; accepting matters only after that.
// This is why the last case, which accepts without blocking, still reaches the button below.
TEST(TapRouting, GroupFlagsDecideWhoGetsTheTap) {
  struct Case {
    bool accepts, blocks;
    int below, above;
  } cases[] = {
      {false, true, 0, 0},  // blocking, not yet accepting: swallowed
      {true, true, 0, 1},   // shown dialog takes it
      {false, false, 1, 0}, // hidden dialog lets it through
      {true, false, 1, 0},
  };
  for (const auto& c : cases) {
    // A new app and Stack for each case keep counts and flags from carrying over.
    test_support::TestApp app;
    Stack stack;
    app.Register("S", [&stack](Object& root) { BuildStack(root, stack); });
    app.engine().LoadScreenNow("S");
    stack.dialog->SetAcceptsInput(c.accepts);
    stack.dialog->SetBlocksInput(c.blocks);
    app.driver.PressAt({360, 640}, 1);
    EXPECT_EQ(stack.below, c.below) << c.accepts << c.blocks;
    EXPECT_EQ(stack.above, c.above) << c.accepts << c.blocks;
  }
}

// The button covers 100 by 100 at the corner, so {50, 50} is inside it and {500, 500} is outside.
TEST(Button, ReportsPressHeldEveryFrameAndReleaseAndClicksOnlyWhenReleasedInside) {
  test_support::TestApp app;
  int press = 0, held = 0, release = 0, click = 0;
  app.Register("S", [&](Object& root) {
    Object& b = root.AddChild("B");
    b.Transform().Place({0, 0}, {0, 0}, {100, 100});
    auto& button = b.AddComponent<Button>();
    button.OnPress([&] { ++press; });
    button.OnHeld([&] { ++held; });
    button.OnRelease([&] { ++release; });
    button.OnClick([&] { ++click; });
  });
  app.engine().LoadScreenNow("S");
  app.driver.PressAt({50, 50}, 30);
  EXPECT_EQ(press, 1);
  // One call for each of the 30 frames the press lasts.
  EXPECT_EQ(held, 30);
  EXPECT_EQ(release, 1);
  EXPECT_EQ(click, 1);
  auto& input = app.engine().Input();
  // The second press is sent by hand because it has to end at a different point from where it
  // began. The frame between down and up lets the button see the press first.
  input.PointerDown({50, 50});
  app.backend.Frame();
  input.PointerUp({500, 500});
  app.backend.Frame();
  // Release is still reported after the pointer has left the button, but the click count stays at
  // 1.
  EXPECT_EQ(release, 2);
  EXPECT_EQ(click, 1);
}

// Six frames of 1/60 second make up the 0.1 second fade.
TEST(Tween, ATenthOfASecondFadeEndsAndRunsItsStepOnTheSixthFrame) {
  test_support::TestApp app;
  PanelGroup* group = nullptr;
  app.Register("S", [&](Object& root) { group = &root.AddChild("P").AddComponent<PanelGroup>(0, false, false); });
  app.engine().LoadScreenNow("S");
  int stepFrame = -1;
  int frame = 0;
  // Only the lifetime of this object matters: the step runs only while its owner exists, so it is
  // held until the test ends.
  auto owner = std::make_shared<int>();
  FadeTo(*group, 1, 0.1f).OnComplete(owner, [&] { stepFrame = frame; });
  // The loop variable is the one the step captures, so stepFrame receives the frame in which it
  // ran. Frames 7 and 8 would overwrite it if the step ran again.
  for (frame = 1; frame <= 8; ++frame) {
    app.backend.Frame();
    if (frame < 6) EXPECT_LT(group->Alpha(), 1.0f) << frame;
  }
  EXPECT_EQ(stepFrame, 6);
  EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
}

// The owner stays alive throughout, so only the loss of the target can hold the step back.
TEST(Tween, ATweenOnADestroyedObjectEndsWithoutItsStep) {
  test_support::TestApp app;
  Object* panel = nullptr;
  app.Register("S", [&](Object& root) {
    panel = &root.AddChild("P");
    panel->AddComponent<PanelGroup>(0);
  });
  app.engine().LoadScreenNow("S");
  bool stepped = false;
  auto owner = std::make_shared<int>();
  FadeTo(*panel->GetComponent<PanelGroup>(), 1, 0.1f).OnComplete(owner, [&] { stepped = true; });
  app.engine().Destroy(*panel);
  // Ten frames go past the six that the fade would have needed.
  app.backend.Frames(10);
  EXPECT_FALSE(stepped);
  // The tween must also be dropped, not merely kept from running its step.
  EXPECT_FALSE(app.engine().Tweens().Busy());
}

// The reverse of the previous test: the target survives and the owner disappears, so the fade
// completes but the step is skipped.
TEST(Tween, AStepWhoseOwnerIsGoneNeverRunsWhileItsTargetFadesOn) {
  test_support::TestApp app;
  app.Register("A", [](Object& root) { root.AddChild("Owner").AddComponent<Label>("dono"); });
  app.Register("B", [](Object&) {});
  app.engine().LoadScreenNow("A");
  // The target lives across screens; the step's owner lives on screen "A".
  PanelGroup* kept = nullptr;
  app.engine().InstantiateKept([&](Object& root) { kept = &root.AddComponent<PanelGroup>(0, false, false); }, "Kept");
  Label* owner = app.engine().FindByName("Owner")->GetComponent<Label>();
  bool stepped = false;
  // A weak reference lets the tween notice the owner's end without prolonging its life.
  FadeTo(*kept, 1, 0.1f).OnComplete(owner->Weak(), [&] { stepped = true; });
  app.engine().LoadScreen("B");
  app.backend.Frames(10);
  EXPECT_FLOAT_EQ(kept->Alpha(), 1.0f);
  EXPECT_FALSE(stepped);
}

TEST(Tween, MoveAnchoredXUsesEaseOutQuad) {
  test_support::TestApp app;
  Object* sidebar = nullptr;
  app.Register("S", [&](Object& root) {
    sidebar = &root.AddChild("Sidebar");
    sidebar->Transform().SetAnchoredX(617);
  });
  app.engine().LoadScreenNow("S");
  MoveAnchoredX(*sidebar, 0, 0.5f);
  app.backend.Frames(15);  // half way in time
  // Ease-out quad at half time is 1 - 0.5 * 0.5 = 0.75, so a quarter of the way is left: 617 *
  // 0.25 = 154.25.
  EXPECT_NEAR(sidebar->Transform().AnchoredPosition().x, 617 * (1 - EaseOutQuad(0.5f)), 0.5);
  app.backend.Frames(15);
  EXPECT_FLOAT_EQ(sidebar->Transform().AnchoredPosition().x, 0);
}

namespace {

// Logs the text passed to each change and end-of-edit callback, in order.
struct FieldScreen {
  TextField* field = nullptr;
  std::vector<std::string> changes;
  std::vector<std::string> ends;
};

// The typed text and the "Nome" hint are separate child labels handed to the field. The object is
// called "Name" because the driver finds it by that.
void BuildField(Object& root, FieldScreen& s, TextField::Content content) {
  Object& f = root.AddChild("Name");
  f.Transform().Place({0.5f, 0.5f}, {0, 0}, {400, 80});
  auto& text = f.AddChild("Text").AddComponent<Label>();
  auto& hint = f.AddChild("Hint").AddComponent<Label>("Nome");
  s.field = &f.AddComponent<TextField>(&text, &hint);
  s.field->SetContentType(content);
  s.field->OnValueChanged([&s](const std::string& t) { s.changes.push_back(t); });
  s.field->OnEndEdit([&s](const std::string& t) { s.ends.push_back(t); });
}

}  // namespace

TEST(TextField, EditsUtf8ByWholeCharactersAndNotifies) {
  test_support::TestApp app;
  FieldScreen s;
  app.Register("S", [&](Object& root) { BuildField(root, s, TextField::Content::Standard); });
  app.engine().LoadScreenNow("S");
  ASSERT_TRUE(app.driver.Type("Name", "Olá 🂡").ok);
  EXPECT_EQ(s.field->Text(), "Olá 🂡");
  // One change per character typed: five characters, although they take nine bytes in UTF-8.
  EXPECT_EQ(s.changes.size(), 5u);
  EXPECT_EQ(s.ends, (std::vector<std::string>{"Olá 🂡"}));
  // Typing through the driver has already ended the edit, so the field needs focus again before it
  // takes keys.
  s.field->Focus();
  auto& input = app.engine().Input();
  // Two Backspaces remove the card and the blank, leaving "Olá". Left then steps back over "á",
  // and the third Backspace removes the "l".
  input.Key(KeyboardHandler::Key::Backspace);
  input.Key(KeyboardHandler::Key::Backspace);
  input.Key(KeyboardHandler::Key::Left);
  input.Key(KeyboardHandler::Key::Backspace);
  EXPECT_EQ(s.field->Text(), "Oá");
  EXPECT_FALSE(app.driver.LabelShows("Nome"));
}

TEST(TextField, IntegerContentTakesDigitsAndOneLeadingMinus) {
  test_support::TestApp app;
  FieldScreen s;
  app.Register("S", [&](Object& root) { BuildField(root, s, TextField::Content::Integer); });
  app.engine().LoadScreenNow("S");
  // The "a" and the second minus are dropped while the other characters are kept, giving "-123".
  ASSERT_TRUE(app.driver.Type("Name", "-1a2-3").ok);
  EXPECT_EQ(s.field->Text(), "-123");
}

TEST(TextField, PasswordIsMaskedOnScreen) {
  test_support::TestApp app;
  FieldScreen s;
  app.Register("S", [&](Object& root) { BuildField(root, s, TextField::Content::Password); });
  app.engine().LoadScreenNow("S");
  ASSERT_TRUE(app.driver.Type("Name", "sénha").ok);
  EXPECT_EQ(s.field->Text(), "sénha");
  // One star per character, not per byte: "é" takes two bytes but adds a single star. Text() still
  // returns what was typed.
  EXPECT_TRUE(app.driver.LabelShows("*****"));
  EXPECT_FALSE(app.driver.LabelShows("sénha"));
}

TEST(TextField, TappingElsewhereEndsTheEdit) {
  test_support::TestApp app;
  FieldScreen s;
  app.Register("S", [&](Object& root) {
    BuildField(root, s, TextField::Content::Standard);
    Object& other = root.AddChild("Other");
    other.Transform().Place({0, 0}, {0, 0}, {100, 100});
    other.AddComponent<Button>();
  });
  app.engine().LoadScreenNow("S");
  app.driver.Tap("Name");
  ASSERT_TRUE(s.field->IsFocused());
  app.driver.Tap("Other");
  EXPECT_FALSE(s.field->IsFocused());
  // Losing focus to another widget ends the edit exactly once.
  EXPECT_EQ(s.ends.size(), 1u);
}

TEST(Toggle, GroupedTogglesExcludeEachOtherAndRaiseTheirHandlers) {
  test_support::TestApp app;
  std::vector<std::string> changes;
  Toggle *a = nullptr, *b = nullptr;
  app.Register("S", [&](Object& root) {
    auto& group = root.AddComponent<ToggleGroup>();
    Object& oa = root.AddChild("A");
    oa.Transform().Place({0, 0}, {0, 0}, {100, 100});
    a = &oa.AddComponent<Toggle>(true);
    Object& ob = root.AddChild("B");
    ob.Transform().Place({1, 0}, {0, 0}, {100, 100});
    b = &ob.AddComponent<Toggle>(false);
    // Both toggles join the group before any handler is attached, so the log holds only what the
    // taps cause.
    a->SetGroup(&group);
    b->SetGroup(&group);
    a->OnValueChanged([&](bool on) { changes.push_back(std::string("A") + (on ? "1" : "0")); });
    b->OnValueChanged([&](bool on) { changes.push_back(std::string("B") + (on ? "1" : "0")); });
  });
  app.engine().LoadScreenNow("S");
  app.driver.Tap("B");
  // Tapping the toggle that is already on leaves it on and raises nothing, so a group keeps its
  // choice.
  app.driver.Tap("B");
  EXPECT_TRUE(b->IsOn());
  EXPECT_FALSE(a->IsOn());
  // The toggle being switched off reports before the one being switched on.
  EXPECT_EQ(changes, (std::vector<std::string>{"A0", "B1"}));
}

// The first key after entering a number field acts on the whole value: "-" replaces the "0", and
// one Backspace removes all of "-80".
TEST(TextField, TypingIntoANumberReplacesItAndBackspaceClearsIt) {
  test_support::TestApp app;
  FieldScreen s;
  app.Register("S", [&](Object& root) { BuildField(root, s, TextField::Content::Integer); });
  app.engine().LoadScreenNow("S");
  s.field->SetText("0");
  ASSERT_TRUE(app.driver.Type("Name", "-80").ok);
  EXPECT_EQ(s.field->Text(), "-80");
  app.driver.Tap("Name");
  app.engine().Input().Key(KeyboardHandler::Key::Backspace);
  EXPECT_EQ(s.field->Text(), "");
}

namespace {

// Fields "A", "B" (not interactable), "C" (in a group that takes no input) and "D", and two
// back handlers, the later one answering only while `topHandles`.
struct FormScreen {
  // In creation order, so index 0 is "A" and index 3 is "D".
  std::vector<TextField*> fields;
  int submits = 0;
  std::vector<std::string> backs;
  bool topHandles = true;
};

// Logs each time it is asked, even when it then declines. Returning true stops the search for
// another handler.
struct RecordingBack : Component, BackHandler {
  RecordingBack(FormScreen& s, std::string name, const bool* handles) : s_(s), name_(std::move(name)), handles_(handles) {}
  bool OnBack() override {
    s_.backs.push_back(name_);
    return !handles_ || *handles_;
  }
  FormScreen& s_;
  std::string name_;
  // Read through a pointer so that a test can change the answer after the screen is built; null
  // means it answers every time.
  const bool* handles_;
};

// The order of creation matters: "screen" comes first and "dialog" last, which makes the dialog
// the topmost back handler.
void BuildForm(Object& root, FormScreen& s) {
  root.AddChild("Screen").AddComponent<RecordingBack>(s, "screen", nullptr);
  for (const char* name : {"A", "B", "C", "D"}) {
    Object& f = root.AddChild(name);
    if (std::string(name) == "C") f.AddComponent<PanelGroup>(1, false, false);
    auto& text = f.AddChild("Text").AddComponent<Label>();
    s.fields.push_back(&f.AddComponent<TextField>(&text, nullptr));
  }
  s.fields[1]->SetInteractable(false);
  // All fields share one submit callback, which runs only when Enter finds no later field to move
  // to.
  for (TextField* field : s.fields) field->SetEnterMovesOn([&s] { ++s.submits; });
  root.AddChild("Dialog").AddComponent<RecordingBack>(s, "dialog", &s.topHandles);
}

}  // namespace

// "B" and "C" are skipped, so Tab alternates between "A" and "D" and wraps at both ends. Enter
// moves forward in the same order but does not wrap: on "D" it drops the focus and submits.
TEST(KeyboardFocus, TabAndShiftTabGoRoundTheFieldsThatTakeInputAndEnterGoesOnThenSubmits) {
  test_support::TestApp app;
  FormScreen s;
  app.Register("S", [&](Object& root) { BuildForm(root, s); });
  app.engine().LoadScreenNow("S");
  auto& input = app.engine().Input();
  using K = KeyboardHandler::Key;
  // Gives an empty string when nothing has focus, so that case can be compared like a name.
  auto focused = [&]() -> std::string { return input.Focused() ? input.Focused()->GetObject().Name() : ""; };
  input.Key(K::Tab);
  EXPECT_EQ(focused(), "A");
  input.Key(K::Tab);
  EXPECT_EQ(focused(), "D");
  input.Key(K::Tab);
  EXPECT_EQ(focused(), "A");
  input.Key(K::BackTab);
  EXPECT_EQ(focused(), "D");
  EXPECT_FALSE(s.fields[0]->IsFocused());
  s.fields[0]->Focus();
  input.Key(K::Enter);
  EXPECT_EQ(focused(), "D");
  EXPECT_EQ(s.submits, 0);
  input.Key(K::Enter);
  EXPECT_EQ(focused(), "");
  EXPECT_EQ(s.submits, 1);
}

TEST(KeyboardFocus, EscapeLeavesTheFocusedFieldFirstThenAsksTheBackHandlersTopmostFirst) {
  test_support::TestApp app;
  FormScreen s;
  app.Register("S", [&](Object& root) { BuildForm(root, s); });
  app.engine().LoadScreenNow("S");
  auto& input = app.engine().Input();
  s.fields[0]->Focus();
  input.Key(KeyboardHandler::Key::Escape);
  EXPECT_FALSE(s.fields[0]->IsFocused());
  // Escape was used up by leaving the field, so no handler was asked.
  EXPECT_TRUE(s.backs.empty());
  input.Key(KeyboardHandler::Key::Escape);
  EXPECT_EQ(s.backs, (std::vector<std::string>{"dialog"}));
  s.topHandles = false;
  input.Key(KeyboardHandler::Key::Escape);
  // The log accumulates: the first "dialog" is from the previous Escape. This time the dialog
  // declines, and the same key press goes on to "screen".
  EXPECT_EQ(s.backs, (std::vector<std::string>{"dialog", "dialog", "screen"}));
}
