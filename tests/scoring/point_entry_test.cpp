/*
 * Drives the points controls of the play screen with simulated pointer and keyboard input, then
 * checks the stored score, the field text, the sounds and the vibrations. A test starts a game
 * with Play, acts through the driver or the engine's raw input, and reads the result from the last
 * match in the list, which is the one in play. Presses are split into PressFor and Release so the
 * score can be read while the pointer is still down. Number parsing is checked without a screen,
 * and name plates through their labels.
 */
#include "platform/ui/button.h"
#include "scoring/score_controller.h"
#include "scoring_fixture.h"

namespace scoring_test {
namespace {

class ScoringPointEntryTest : public ScoringTest {
 protected:
  // Truco: points from 0 to 12.
  void PlayTruco() { Play(NewGame(Game::Truco, Type::Running, 3, TypePlayers::Single, {"Ana", "Bia"})); }
  int Points(int group) { return gambling().Matches().back()->Scores()[group]->Points(); }
  // Writes the score directly, past the buttons and the field, so that a case can start at a
  // chosen distance from a bound.
  void SetPoints(int group, int points) { gambling().Matches().back()->Scores()[group]->SetPoints(points); }
  platform::RecordingDevice& device() { return app.backend.GetDevice(); }

  // Presses `control` for `frames` frames without releasing it.
  void PressFor(const std::string& control, int frames) {
    platform::Object* button = driver().FindControl(control);
    // A failed ASSERT leaves only this helper, so the calling test still runs on to its own
    // checks.
    ASSERT_TRUE(button);
    engine().Input().PointerDown(button->WorldRect().Center());
    app.backend.Frames(frames);
  }
  // Needs the control to be on screen still, and runs one frame so that the step made on release
  // is in the score when the test reads it.
  void Release(const std::string& control) {
    engine().Input().PointerUp(driver().FindControl(control)->WorldRect().Center());
    app.backend.Frame();
  }
};

TEST_F(ScoringPointEntryTest, ATapStepsOnceOnReleaseWithItsSound) {
  PlayTruco();
  PressFor("Plus0", 18);  // 0.3 s
  EXPECT_EQ(Points(0), 0);
  Release("Plus0");
  EXPECT_EQ(Points(0), 1);
  EXPECT_EQ(FieldText("Points0"), "1");
  EXPECT_EQ(device().sounds.size(), 1u);
  EXPECT_EQ(device().vibrations, 0);
  ASSERT_TRUE(driver().Tap("Minus0").ok);
  EXPECT_EQ(Points(0), 0);
  EXPECT_EQ(device().sounds.size(), 2u);
}

TEST_F(ScoringPointEntryTest, AHoldVibratesOnceAfterASecondThenStepsEveryFrameAndNotOnRelease) {
  Play(NewGame(Game::Outros, Type::Running, 3, TypePlayers::Single, {"Ana", "Bia"}));
  // At 60 frames a second this is just short of the one-second delay, so neither the vibration nor
  // a step may have come yet.
  PressFor("Plus1", 59);
  EXPECT_EQ(device().vibrations, 0);
  EXPECT_EQ(Points(1), 0);
  app.backend.Frames(3);
  EXPECT_EQ(device().vibrations, 1);
  const int afterASecond = Points(1);
  // The frame on which the delay ends is left open: by frame 62 at least one step must have come,
  // and the exact count starts from this value.
  EXPECT_GE(afterASecond, 1);
  app.backend.Frames(60);
  EXPECT_EQ(Points(1), afterASecond + 60);
  EXPECT_EQ(device().vibrations, 1);
  Release("Plus1");
  // The release that ends a hold adds no step of its own, unlike the release of a short tap.
  EXPECT_EQ(Points(1), afterASecond + 60);
  EXPECT_EQ(FieldText("Points1"), std::to_string(Points(1)));
  EXPECT_EQ(Points(0), 0);
}

TEST_F(ScoringPointEntryTest, HoldingAtOrUpToABoundStopsThereSilently) {
  struct Case {
    const char* control;
    int start;
    int end;
  };
  // Each bound is tried from the bound itself and from two points away. 120 frames leave about a
  // second of repeats, far more than two steps, so stopping is due to the bound.
  const Case cases[] = {{"Plus0", 12, 12}, {"Plus0", 10, 12}, {"Minus0", 0, 0}, {"Minus0", 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.control) + std::to_string(c.start));
    PlayTruco();
    SetPoints(0, c.start);
    // The cases share one device, so sounds of the previous case must go before counting.
    device().sounds.clear();
    PressFor(c.control, 120);
    Release(c.control);
    EXPECT_EQ(Points(0), c.end);
    // One sound per real step: 10 to 12 gives two, 12 to 12 gives none.
    EXPECT_EQ(device().sounds.size(), static_cast<size_t>(std::abs(c.end - c.start)));
  }
}

TEST_F(ScoringPointEntryTest, TypedPointsKeepWithinTheBoundsAndOnlyNumbersReachTheScore) {
  struct Case {
    Game game;  // Sueca: 0 to 120; Buraco: -5000 to 5000
    const char* typed;
    const char* shown;
    int stored;
  };
  // The score starts at 33, which no typed number here leads to, so the lone minus sign that
  // leaves 33 shows that text which is not a number never reaches the score.
  const Case cases[] = {
      {Game::Sueca, "150", "120", 120},  {Game::Sueca, "-5", "0", 0},          {Game::Sueca, "007", "7", 7},
      {Game::Sueca, "-", "-", 33},       {Game::Buraco, "-6000", "-5000", -5000}, {Game::Buraco, "-250", "-250", -250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Play(NewGame(c.game, Type::Running, 3, TypePlayers::Doubles, {"Ana", "Bia", "Caio", "Duda"}));
    SetPoints(0, 33);
    // Empties the field without notifying, so the score keeps its 33 until the typed text arrives.
    engine().FindByName("Points0")->GetComponent<platform::TextField>()->SetTextWithoutNotify("");
    TypePoints(0, c.typed);
    EXPECT_EQ(FieldText("Points0"), c.shown);
    EXPECT_EQ(Points(0), c.stored);
  }
}

TEST_F(ScoringPointEntryTest, ANumberBeyond32BitsChangesNothing) {
  Play(NewGame(Game::Outros, Type::Running, 3, TypePlayers::Single, {"Ana", "Bia"}));
  SetPoints(0, 33);
  auto& field = *engine().FindByName("Points0")->GetComponent<platform::TextField>();
  // Above 2147483647 the text is no number at all, so it is not cut to a bound as 150 is in Sueca:
  // field and score both stay as they are.
  field.SetText("99999999999");
  field.Focus();
  engine().Input().Key(platform::KeyboardHandler::Key::Enter);
  EXPECT_EQ(field.Text(), "99999999999");
  EXPECT_EQ(Points(0), 33);
}

TEST_F(ScoringPointEntryTest, ABoundIsAppliedWhileTyping) {
  Play(NewGame(Game::Sueca, Type::Running, 3, TypePlayers::Doubles, {"Ana", "Bia", "Caio", "Duda"}));
  auto& field = *engine().FindByName("Points0")->GetComponent<platform::TextField>();
  ASSERT_TRUE(driver().Tap("Points0").ok);
  field.SetTextWithoutNotify("");
  // Enter is not pressed: the third key makes 150, which the field turns into 120 at once, while
  // the score waits at 0.
  for (const char* key : {"1", "5", "0"}) engine().Input().TextInput(key);
  EXPECT_EQ(field.Text(), "120");
  EXPECT_EQ(Points(0), 0);
}

TEST_F(ScoringPointEntryTest, AnEmptyFieldShowsThePointsAgain) {
  PlayTruco();
  TypePoints(0, "9");
  ASSERT_TRUE(driver().Tap("Points0").ok);
  // The field holds the single character 9, so one Backspace empties it; Enter then brings back
  // the stored points instead of storing zero.
  engine().Input().Key(platform::KeyboardHandler::Key::Backspace);
  EXPECT_EQ(FieldText("Points0"), "");
  engine().Input().Key(platform::KeyboardHandler::Key::Enter);
  EXPECT_EQ(FieldText("Points0"), "9");
  EXPECT_EQ(Points(0), 9);
}

TEST(ScoringParsePointsTest, ReadsOnlyWhole32BitNumbers) {
  struct Case {
    const char* text;
    std::optional<int> value;
  };
  // Outer spaces, one sign and leading zeros are accepted; a space inside, two signs or trailing
  // letters reject the whole text. The lowest value is written as a subtraction because 2147483648
  // does not fit an int before the minus applies.
  const Case cases[] = {{"42", 42},           {" -7 ", -7},          {"+3", 3},        {"007", 7},
                        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}, {"2147483648", std::nullopt},
                        {"-", std::nullopt},  {"", std::nullopt},     {"1 2", std::nullopt}, {"+-1", std::nullopt},
                        {"12a", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(ParsePoints(c.text), c.value) << c.text;
}

TEST_F(ScoringPointEntryTest, NamePlatesShowTheGroupsNamesUpperCased) {
  struct Case {
    TypePlayers grouping;
    std::vector<std::string> names;
    const char* form;
    std::vector<std::string> group1;
  };
  // Seats fill groups in order, so group 1 starts at index 1, 2 or 3 for groups of one, two or
  // three. Accented letters must be raised too.
  const Case cases[] = {
      {TypePlayers::Single, {"Ana", "joão"}, "Single", {"JOÃO"}},
      {TypePlayers::Doubles, {"Ana", "Bia", "Caio", "Conceição"}, "Doubles", {"CAIO", "CONCEIÇÃO"}},
      {TypePlayers::Trios, {"a", "b", "c", "Zé", "Éva", "lu"}, "Trios", {"ZÉ", "ÉVA", "LU"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    Play(NewGame(Game::Outros, Type::Running, 3, c.grouping, c.names));
    platform::Object& plate = *engine().FindByName("Names1");
    for (const char* form : {"Single", "Doubles", "Trios"})
      EXPECT_EQ(plate.FindChild(form)->ActiveSelf(), std::string(form) == c.form) << form;
    auto labels = plate.FindChild(c.form)->GetComponentsInChildren<platform::Label>();
    // Stops on a wrong count, since the loop below indexes both lists by the same k.
    ASSERT_EQ(labels.size(), c.group1.size());
    for (size_t k = 0; k < labels.size(); ++k) EXPECT_EQ(labels[k]->Text(), c.group1[k]);
  }
}

}  // namespace
}  // namespace scoring_test
