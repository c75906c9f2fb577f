// The play screens "PlayG1" to "PlayG4" (one column per group, side by side) and "PlayGN"
// (one row per group in a scroll, up to the most groups any game allows).
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_view.h"
#include "scoring/end_game.h"
#include "scoring/gambling_controller.h"
#include "scoring/live_share_controller.h"
#include "scoring/match_controller.h"
#include "scoring/match_journal_keeper.h"
#include "core/game_manager.h"
#include "scoring/names_text.h"
#include "scoring/number_pad.h"
#include "scoring/player_controller.h"
#include "scoring/quick_points.h"
#include "scoring/running_totals.h"
#include "scoring/score_announcer.h"
#include "scoring/score_controller.h"
#include "scoring/score_info_display.h"
#include "scoring/score_sheet_controller.h"
#include "scoring/scoring_screens.h"
#include "scoring/screen_designs.h"
#include "scoring/victory_controller.h"
#include "scoring/victory_modal.h"
#include "shell/awake_screen_keeper.h"
#include "shell/rules_display.h"
#include "shell/sounds.h"
#include "shell/basic_modal.h"
#include "shell/design_kit.h"
#include "shell/screen_frame.h"
#include "shell/task_bar_template.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

namespace {

constexpr const char* kVictoryFormat = "Vitórias: {0}";
constexpr int kStars = 3;  // enough for a best of 5
constexpr float kClockTop = 20, kClockHeight = 90;
// The clock ends at 20 + 90 = 110 and the board at 130 + 880 = 1010, which leaves 20 above the
// board and 30 below it before the end button. Changing one of these heights means moving what
// comes after it.
constexpr float kBoardTop = 130, kBoardHeight = 880;
constexpr float kEndButtonTop = 1040;
constexpr float kSide = 16, kGap = 12;

// What one group's pieces are built into.
struct GroupSlot {
  // All six are plain Object pointers filled in by position, so two swapped entries would still
  // compile. Plus and minus must already carry a Button, because BuildGroup fetches it without a
  // null check.
  Object* names;
  Object* victories;
  Object* total;
  Object* plus;
  Object* points;
  Object* minus;
};

Label& PlateLine(Object& parent, const std::string& name, float size) {
  auto& label = kit::Text(parent, name, "", size, kit::Colors().heading);
  label.SetBold(true);
  label.SetWrap(false);
  label.SetShrinkToFit(14);
  return label;
}

}  // namespace

// A name plate: the single, doubles and trios sub-objects, one label per name.
void BuildNamePlate(Object& plate, HAlign align) {
  struct Form {
    const char* name;
    int lines;
    float size;
  };
  // All three forms are built over the same area and handed on in the order of one, two and three
  // names; PlayerNamesDisplay gets them all, and nothing here chooses between them.
  Object* forms[3];
  const Form kForms[3] = {{"Single", 1, kit::kHeading}, {"Doubles", 2, kit::kBody}, {"Trios", 3, kit::kSmall}};
  for (int f = 0; f < 3; ++f) {
    Object& form = plate.AddChild(kForms[f].name);
    form.Transform().Stretch();
    const int lines = kForms[f].lines;
    for (int k = 0; k < lines; ++k) {
      auto& line = PlateLine(form, "Name" + std::to_string(k), kForms[f].size);
      line.SetAlignment(align);
      // Each line takes an equal band of the plate by anchors: the second of two spans 0.5 to 1,
      // the second of three 1/3 to 2/3. With a size delta of zero the label fills its band
      // exactly, so it follows the plate's size.
      line.GetObject().Transform().SetAnchors({0, float(k) / lines}, {1, float(k + 1) / lines});
      line.GetObject().Transform().SetSizeDelta({0, 0});
    }
    forms[f] = &form;
  }
  plate.AddComponent<PlayerNamesDisplay>(forms[0], forms[1], forms[2]);
}

VictoryDisplay& BuildVictoryDisplay(Object& box, HAlign align) {
  Object& stars = box.AddChild("Stars");
  stars.Transform().Stretch();
  // The stars line up under the names: centred in a column, from the left in a row.
  bool centred = align == HAlign::Center;
  stars.AddComponent<LayoutGroup>(LayoutGroup::Axis::Horizontal, 4, 0, false,
                                  centred ? LayoutGroup::Placement::Centre : LayoutGroup::Placement::Stretch);
  for (int i = 0; i < kStars; ++i) {
    Object& star = stars.AddChild("Star" + std::to_string(i));
    // Three stars of 44 with two gaps of 4 are 140 wide, which fits the 180 a column's box allows
    // at most. Centred stars bring their own height, 52 like that box; with Stretch it is left at
    // 0 for the layout to set.
    star.Transform().SetSizeDelta({44, centred ? 52.0f : 0.0f});
    kit::Text(star, "Unlit", "★", 40, kit::Colors().unlit).GetObject().Transform().Stretch();
    auto& lit = kit::Text(star, "Lit", "★", 40, kit::Colors().highlight);
    lit.GetObject().Transform().Stretch();
    // The lit star lies over the unlit one and is the toggle's checkmark, so switching the toggle
    // shows or hides it. It isn't interactable, or a tap on the stars would change the count
    // shown.
    auto& toggle = star.AddComponent<Toggle>(false);
    toggle.SetInteractable(false);
    toggle.SetCheckmark(&lit.GetObject());
  }
  auto& text = kit::Text(box, "VictoryText", "", kit::kSmall, kit::Colors().heading, align);
  text.SetBold(true);
  text.SetWrap(false);
  text.SetShrinkToFit(14);
  text.GetObject().Transform().Stretch();
  auto& starsDisplay = stars.AddComponent<StarsDisplay>();
  return box.AddComponent<VictoryDisplay>(kVictoryFormat, &text, &starsDisplay);
}

// Places the heads for both layouts. The victories and the total share one spot, so they are
// alternatives; BuildGroup pairs them in a RunningTotals slot. In a column they end at 184 + 52 =
// 236, inside the 244 or 260 that BuildColumns keeps for the heads. In a row they end at 98 + 44 =
// 142, inside the counter's 150.
GroupHeads PlaceGroupHeads(Object& card, bool column, float width) {
  Object& names = card.AddChild("Names");
  Object& victories = card.AddChild("Victories");
  Object& total = card.AddChild("Total");
  if (column) {
    names.Transform().StretchWidth(0, 20, 150, 10);
    victories.Transform().Place({0.5f, 0}, {0, 184}, {std::min(width - 16, 180.0f), 52});
    total.Transform().Place({0.5f, 0}, {0, 184}, {width - 16, 52});
  } else {
    names.Transform().Place({0, 0}, {20, 10}, {width, 88});
    victories.Transform().Place({0, 0}, {20, 98}, {width, 44});
    total.Transform().Place({0, 0}, {20, 98}, {width, 44});
  }
  return {&names, &victories, &total};
}

// Returns the list inside the scroll view, not the view itself, so that what callers add to it
// becomes part of the scrolled content.
Object& BuildGroupRows(Object& board) {
  Object& viewport = board.AddChild("Board");
  viewport.Transform().Stretch();
  viewport.AddComponent<ScrollView>();
  Object& list = viewport.AddChild("Rows");
  list.Transform().StretchWidth(0, 0, 0, kSide);
  list.AddComponent<LayoutGroup>(LayoutGroup::Axis::Vertical, kGap, 0, true);
  return list;
}

TextField& BuildPointsField(Object& box, float fontSize) {
  box.AddComponent<Image>(kit::Colors().surface).SetCornerRadius(18);
  auto& text = kit::Text(box, "Text", "0", fontSize, kit::Colors().text);
  text.SetBold(true);
  text.SetWrap(false);
  text.SetShrinkToFit(20);
  text.GetObject().Transform().Stretch(8);
  auto& field = box.AddComponent<TextField>(&text, nullptr);
  field.SetContentType(TextField::Content::Integer);
  // Long enough for the longest 32-bit integer: "-2147483648" has 11 characters with its sign.
  field.SetCharacterLimit(11);
  return field;
}

namespace {

// What the screen still needs from a group once it is built. The pointers own nothing; the
// components belong to their scene objects.
struct GroupDisplays {
  VictoryDisplay* victories;
  RunningTotals::Slot total;
  ScoreController* counter;
};

// Opens the screen's number pad for group `index` (the pad is built after the columns).
std::function<void()> PadOpener(Object& root, ScoreController& counter, int index) {
  // The pad is looked up by name on each tap. A screen without a pad, or a moment without a
  // current game, makes the tap do nothing. The root and the counter are captured by reference, so
  // they must live as long as the button that holds this action.
  return [&root, &counter, index] {
    Object* dialog = root.FindChild("NumberPad");
    auto gambling = GameManager::Instance().CurrentGambling();
    if (!dialog || !gambling) return;
    // Kept in a local so the iterator below stays valid until Open has its names. A group missing
    // from the map opens the pad with an empty name.
    const PlayersMap players = gambling->Players();
    auto names = players.find(index);
    dialog->GetComponent<NumberPad>()->Open(counter, names == players.end() ? std::string() : JoinNames(names->second));
  };
}

// Builds one group's counter into `slot` and returns its victory counter and total.
GroupDisplays BuildGroup(Object& group, int index, const GroupSlot& slot, float pointsSize, HAlign namesAlign) {
  std::string n = std::to_string(index);
  // The group's index goes into the object names, as in "Total0" and "Points0", which tells the
  // groups' pieces apart when they are looked up by name.
  slot.total->SetName("Total" + n);
  auto& total = kit::Text(*slot.total, "Text", "", kit::kBody, kit::Colors().heading, namesAlign);
  total.SetBold(true);
  total.SetWrap(false);
  total.SetShrinkToFit(14);
  total.GetObject().Transform().Stretch();
  slot.names->SetName("Names" + n);
  BuildNamePlate(*slot.names, namesAlign);
  slot.victories->SetName("Victories" + n);
  VictoryDisplay& victories = BuildVictoryDisplay(*slot.victories, namesAlign);
  slot.points->SetName("Points" + n);
  TextField& field = BuildPointsField(*slot.points, pointsSize);
  // The counter sits on the column or row itself, while its field and buttons are children of it.
  // The quick points are wired to this same counter by the callers.
  auto& counter = group.AddComponent<ScoreController>(&field, sounds::kPositive, sounds::kNegative);
  counter.Connect(*slot.plus->GetComponent<Button>(), *slot.minus->GetComponent<Button>());
  return {&victories, {slot.victories, &total}, &counter};
}

Object& RoundStep(Object& parent, const std::string& name, const char* symbol, float diameter, Color color) {
  return kit::RoundButton(parent, name, symbol, diameter, color, kit::Colors().onAccent).GetObject();
}

constexpr float kChipsSpace = 8;

// The height the quick points take in a column above plus and below minus.
float ColumnChipsHeight(const QuickPointsSpec& quick, int perRow) {
  // The gap of 8 counts only for a side that has chips: chips on both sides add 16 to the two
  // grids, chips on one side add 8.
  const std::size_t above = quick.Positives().size(), below = quick.NegativesAndPad().size();
  return QuickPointsSpec::GridHeight(above, perRow) + QuickPointsSpec::GridHeight(below, perRow) +
         (above ? kChipsSpace : 0) + (below ? kChipsSpace : 0);
}

// Columns side by side: names and victories at the top, then plus, points and minus, with
// the game's quick points above plus and below minus. Columns too narrow for every step at a
// finger's size keep only the number pad's button.
std::vector<GroupDisplays> BuildColumns(Object& root, Object& match, int columns, const QuickPointsSpec& allQuick) {
  std::vector<GroupDisplays> displays;
  // The sides and the gaps between columns come off first: for 4 columns that is 2 * 16 + 3 * 12 =
  // 68, and the rest is shared equally.
  const float width = (kDesignWidth - 2 * kSide - (columns - 1) * kGap) / columns;
  const float chipsWidth = width - 16;
  const int perRow = QuickPointsSpec::PerRow(chipsWidth);
  // With quick points the field and its spacing shrink from 150 + 2 * 28 = 206 to 104 + 2 * 8 =
  // 120, and the heads give up another 16. That frees 102 in the column for chips and step
  // buttons.
  const float pointsHeight = allQuick.Empty() ? 150 : 104, space = allQuick.Empty() ? 28 : 8;
  const float headsHeight = allQuick.Empty() ? 260 : 244, stackArea = kBoardHeight - headsHeight;
  // The step buttons get the smallest of the column's width less 24, 180, and half the height left
  // over. Without quick points the height gives (620 - 150 - 56) / 2 = 207, so the width or the
  // cap of 180 decides. The chips' height is an argument because the size is worked out for two
  // specs.
  auto diameterWith = [&](const QuickPointsSpec& spec) {
    return std::min({width - 24, 180.0f, (stackArea - ColumnChipsHeight(spec, perRow) - pointsHeight - 2 * space) / 2});
  };
  // The full set is tried first, and only if its buttons would fall below kTouchTarget does the
  // pad-only spec replace it. Everything from here on must measure with `quick`; using allQuick
  // again would reserve room for chips that aren't built. The field's height and spacing stay as
  // chosen above.
  const QuickPointsSpec quick = diameterWith(allQuick) >= kit::kTouchTarget ? allQuick : allQuick.PadOnly();
  const std::vector<int> above = quick.Positives(), below = quick.NegativesAndPad();
  const float aboveHeight = QuickPointsSpec::GridHeight(above.size(), perRow);
  const float chips = ColumnChipsHeight(quick, perRow);
  const float diameter = diameterWith(quick);
  const float stack = chips + 2 * diameter + pointsHeight + 2 * space;
  // Centres the stack in the area under the heads. Without quick points and with buttons of 180
  // the stack is 360 + 150 + 56 = 566, so 54 of the 620 is spare and the stack starts at 260 + 27
  // = 287.
  const float stackTop = headsHeight + (stackArea - stack) / 2;
  for (int i = 0; i < columns; ++i) {
    auto& card = kit::Panel(match, "Column" + std::to_string(i), kit::Colors().background, 26);
    card.GetObject().Transform().Place({0, 0}, {kSide + i * (width + kGap), 0}, {width, kBoardHeight});
    Object& column = card.GetObject();
    const GroupHeads heads = PlaceGroupHeads(column, true, width);
    Object &names = *heads.names, &victories = *heads.victories, &total = *heads.total;
    // y is the top of the next piece and moves down through plus, points and minus. It starts
    // below the upper chips and their gap, if there are any.
    float y = stackTop + aboveHeight + (above.empty() ? 0 : kChipsSpace);
    Object& plus = RoundStep(column, "Plus" + std::to_string(i), "+", diameter, kit::Colors().positive);
    plus.Transform().Place({0.5f, 0}, {0, y}, {diameter, diameter});
    y += diameter + space;
    Object& points = column.AddChild("Points");
    points.Transform().StretchWidth(0, y, pointsHeight, 10);
    y += pointsHeight + space;
    Object& minus = RoundStep(column, "Minus" + std::to_string(i), "−", diameter, kit::Colors().negative);
    minus.Transform().Place({0.5f, 0}, {0, y}, {diameter, diameter});
    // Three or four columns are narrower, so their points start from a smaller font.
    float pointsSize = columns <= 2 ? kit::kDisplay : 72;
    GroupDisplays group = BuildGroup(column, i, {&names, &victories, &total, &plus, &points, &minus}, pointsSize, HAlign::Center);
    const std::string n = std::to_string(i);
    auto openPad = PadOpener(root, *group.counter, i);
    BuildQuickGrid(column, above, {8, stackTop, chipsWidth, perRow}, *group.counter, n, openPad);
    // y still stands at the top of the minus button, so its diameter is added to get below it.
    BuildQuickGrid(column, below, {8, y + diameter + kChipsSpace, chipsWidth, perRow}, *group.counter, n, openPad);
    displays.push_back(group);
  }
  return displays;
}

// One row per group in a scroll: names and victories on the left, minus, points, plus.
std::vector<GroupDisplays> BuildRows(Object& root, Object& match, const QuickPointsSpec& quick) {
  std::vector<GroupDisplays> displays;
  Object& list = BuildGroupRows(match);
  constexpr float kCounterHeight = 150, kDiameter = 112;
  // The quick points take a strip under the counter, in as many lines as they need.
  std::vector<int> chips = quick.Positives();
  // A row has a single strip, so the positives come first and the negatives and the pad follow in
  // the same grid.
  for (int chip : quick.NegativesAndPad()) chips.push_back(chip);
  // The card is already kSide in from each edge of the screen, and the strip keeps another kSide
  // inside the card: four in all.
  constexpr float kChipsWidth = kDesignWidth - 4 * kSide;
  const int perRow = QuickPointsSpec::PerRow(kChipsWidth);
  const float rowHeight = kCounterHeight + (chips.empty() ? 0 : QuickPointsSpec::GridHeight(chips.size(), perRow) + 12);
  // Builds kMaxGroups rows whatever the game's number of groups, unlike BuildColumns, which builds
  // just the columns it is asked for.
  for (int i = 0; i < kMaxGroups; ++i) {
    auto& card = kit::Panel(list, "Row" + std::to_string(i), kit::Colors().background, 26);
    card.GetObject().Transform().SetSizeDelta({0, rowHeight});
    Object& row = card.GetObject();
    // The names and victories end a gap short of the minus button.
    constexpr float kTextWidth = (kDesignWidth - 2 * kSide) - (16 + kDiameter + 12 + 160 + 12) - kDiameter - 20 - 12;
    // The minus button's left edge lies 312 + 112 = 424 from the card's right. The text starts at
    // 20 and is the card's width less 456, so it ends 436 from the right, 12 short of the button.
    const GroupHeads heads = PlaceGroupHeads(row, false, kTextWidth);
    Object &names = *heads.names, &victories = *heads.victories, &total = *heads.total;
    Object& minus = RoundStep(row, "Minus" + std::to_string(i), "−", kDiameter, kit::Colors().negative);
    // Offsets run from the right edge: plus at 16, the field at 16 + 112 + 12 = 140 and minus at
    // 140 + 160 + 12 = 312. The same sum is part of kTextWidth, so a change to one needs the other
    // changed too. Vertically (150 - 112) / 2 = 19 centres the button in the counter part, above
    // the chips.
    minus.Transform().Place({1, 0}, {-(16 + kDiameter + 12 + 160 + 12), (kCounterHeight - kDiameter) / 2}, {kDiameter, kDiameter});
    Object& points = row.AddChild("Points");
    points.Transform().Place({1, 0}, {-(16 + kDiameter + 12), (kCounterHeight - 112) / 2}, {160, 112});
    Object& plus = RoundStep(row, "Plus" + std::to_string(i), "+", kDiameter, kit::Colors().positive);
    plus.Transform().Place({1, 0}, {-16, (kCounterHeight - kDiameter) / 2}, {kDiameter, kDiameter});
    GroupDisplays group = BuildGroup(row, i, {&names, &victories, &total, &plus, &points, &minus}, 64, HAlign::Left);
    BuildQuickGrid(row, chips, {kSide, kCounterHeight, kChipsWidth, perRow},
                   *group.counter, std::to_string(i), PadOpener(root, *group.counter, i));
    displays.push_back(group);
  }
  return displays;
}

constexpr float kResultsCard = 640, kResultsSide = 24;
// The names start at 84, past the star, and give up 170 on the right. In a row of 640 - 2 * 24 =
// 592 that leaves them 592 - 254 = 338.
constexpr float kResultsWidth = kResultsCard - 2 * kResultsSide, kNamesInset = 84 + 170;
// The list shows at most 7 rows of the basic height, 7 * 108 = 756, so the tallest card is 130 +
// 756 + 270 = 1156.
constexpr float kListTop = 130, kButtons = 270, kMostList = 7 * (96 + kGap);

// A row of the results dialog.
void BuildScoreInfo(Object& row) {
  row.Transform().SetSizeDelta({0, 96});
  row.AddComponent<Image>(kit::Colors().surface).SetCornerRadius(18);
  auto& star = kit::Text(row, "VictoryStar", "★", 48, kit::Colors().highlight);
  star.GetObject().Transform().Place({0, 0.5f}, {16, 0}, {56, 56});
  auto& names = kit::Text(row, "Player", "", kit::kBody, kit::Colors().text, HAlign::Left);
  names.SetWrap(false);
  // Long names shrink to a size still easy to read, then the row grows to hold them.
  names.SetShrinkToFit(20);
  names.GetObject().Transform().SetAnchors({0, 0}, {1, 1});
  // With the pivot on the left edge, the position of 84 is where the names begin. A centred pivot
  // would count it from the middle and shift the label.
  names.GetObject().Transform().SetPivot({0, 0.5f});
  names.GetObject().Transform().SetAnchoredPosition({84, 0});
  names.GetObject().Transform().SetSizeDelta({-kNamesInset, -24});
  auto& points = kit::Text(row, "Points", "", kit::kHeading, kit::Colors().text, HAlign::Right);
  points.SetBold(true);
  points.SetWrap(false);
  points.SetShrinkToFit(16);
  points.GetObject().Transform().Place({1, 0.5f}, {-24, 0}, {160, 80});
  // The width passed here is the label's own 338, worked out from the constants, so it must change
  // together with the size delta above.
  row.AddComponent<ScoreInfoDisplay>(&names, &points, &star.GetObject(), kit::Colors().winnerText,
                                     kResultsWidth - kNamesInset);
}

VictoryModal& BuildResultsModal(Object& root, int rows) {
  Object& modal = root.AddChild("ResultsModal");
  modal.Transform().Stretch();
  kit::FadeGroup(modal, false);
  kit::Scrim(modal);

  // A first size from the number of rows: 4 rows give 432 and a card of 130 + 432 + 270 = 832. The
  // callback below resizes both once the real height of the rows is known.
  const float listHeight = std::min(rows, 7) * (96 + kGap);
  auto& card = kit::Panel(modal, "Card", kit::Colors().background, 28, true);
  card.GetObject().Transform().Place({0.5f, 0.5f}, {0, 0}, {kResultsCard, kListTop + listHeight + kButtons});
  auto& title = kit::Text(card.GetObject(), "Title", "Resultado da partida", kit::kTitle, kit::Colors().heading);
  title.SetBold(true);
  title.GetObject().Transform().StretchWidth(0, 36, 70, 36);

  Object& viewport = card.GetObject().AddChild("Results");
  viewport.Transform().StretchWidth(0, kListTop, listHeight, kResultsSide);
  viewport.AddComponent<ScrollView>();
  Object& list = viewport.AddChild("Players");
  list.Transform().StretchWidth(0, 0, 0, 0);
  list.AddComponent<LayoutGroup>(LayoutGroup::Axis::Vertical, kGap, 0, true);

  // Anchored to the card's bottom edge, so the buttons keep their distance from it when the
  // callback changes the card's height.
  auto placeBottom = [](Button& button, float fromBottom) {
    button.GetObject().Transform().Place({0.5f, 1}, {0, -fromBottom}, {560, kit::kButtonHeight});
  };
  auto& finishMatch = kit::TextButton(card.GetObject(), "FinishMatch", "CONFIRMAR PARTIDA");
  placeBottom(finishMatch, 148);
  auto& finishGame = GoldButton(card.GetObject(), "FinishGame", "FINALIZAR JOGO");
  auto* finishCaption = finishGame.GetObject().FindChild("Caption")->GetComponent<Label>();
  finishGame.GetObject().AddComponent<EndButtonTextSelector>(finishCaption);
  // The same spot as FinishMatch, so the two are alternatives and only one should be active at a
  // time. VictoryModal gets both objects.
  placeBottom(finishGame, 148);
  auto& back = kit::TextButton(card.GetObject(), "BackToMatch", "VOLTAR À PARTIDA", kit::ButtonStyle::Secondary);
  placeBottom(back, 32);

  auto& results = modal.AddComponent<VictoryModal>(
      VictoryModalParts{&finishMatch.GetObject(), &finishGame.GetObject(), &list, BuildScoreInfo,
                        [&card = card.GetObject(), &viewport](int count, float height) {
                          // `height` is the rows' own total, to which a gap per row is added:
                          // three rows of 96 give 288 + 36 = 324 and a card of 724. Past 756 the
                          // list stops growing and scrolls. The x of the size delta is kept
                          // because it holds the viewport's side margins.
                          const float shown = std::min(kMostList, height + count * kGap);
                          viewport.Transform().SetSizeDelta({viewport.Transform().SizeDelta().x, shown});
                          card.Transform().SetSizeDelta({kResultsCard, kListTop + shown + kButtons});
                        }});
  finishMatch.OnClick([&results] { results.FinishMatch(); });
  finishGame.OnClick([&results] { results.FinishGame(); });
  back.OnClick([&results] { results.Cancel(); });
  return results;
}

BasicModal& BuildExitModal(Object& root) {
  BasicModal& modal = MakeBasicModal(root, "ExitModal", "SAIR", "FICAR");
  modal.SetTitle("Sair do jogo?");
  modal.SetDescription("Os pontos desta partida serão perdidos. As partidas já confirmadas continuam salvas.");
  return modal;
}

}  // namespace

void BuildClock(Object& play, Label*& clock) {
  // A corner radius of half the height, 45, rounds the ends into a pill.
  auto& pill = kit::Panel(play, "Clock", kit::Colors().strong, kClockHeight / 2);
  pill.GetObject().Transform().Place({0.5f, 0}, {0, kClockTop}, {240, kClockHeight});
  clock = &kit::Text(pill.GetObject(), "Time", "00:00", 56, kit::Colors().highlight);
  clock->SetBold(true);
  clock->GetObject().Transform().Stretch();
}

Button& GoldButton(Object& parent, std::string name, std::string caption) {
  auto& button = kit::TextButton(parent, std::move(name), std::move(caption));
  // Recolours a finished text button. This relies on the button carrying an Image and having a
  // "Caption" child with a Label; neither is checked for null.
  button.GetObject().GetComponent<Image>()->SetColor(kit::Colors().highlight);
  button.GetObject().FindChild("Caption")->GetComponent<Label>()->SetColor(kit::Colors().onHighlight);
  return button;
}

// Builds the screen from the board outwards: the clock and the match with its groups, then the
// panels and dialogs, and last the GamblingController, which takes pointers to several of them.
// The click handlers come at the end, since they refer to components that have to exist by then.
void BuildPlayScreen(Object& root, int groups) {
  Object& content = BeginScreen(root, kit::Colors().table);
  Object& play = content.AddChild("Play");
  play.Transform().Stretch();
  auto& playPanel = kit::FadeGroup(play, true);

  Label* clock = nullptr;
  BuildClock(play, clock);
  auto& rules = kit::RoundButton(play, "Rules", "?", kit::kTouchTarget, kit::Colors().strong, kit::Colors().highlight);
  rules.GetObject().Transform().Place({1, 0}, {-kSide, kClockTop + (kClockHeight - kit::kTouchTarget) / 2},
                                      {kit::kTouchTarget, kit::kTouchTarget});

  Object& match = play.AddChild("Match");
  match.Transform().StretchWidth(0, kBoardTop, kBoardHeight);
  match.AddComponent<MatchController>(clock);
  match.AddComponent<PlayerController>();
  // Read once while building, so the chips and the pad don't follow later changes to the spec;
  // those need a newly built screen.
  const QuickPointsSpec quick = CurrentQuickPoints();
  std::vector<GroupDisplays> groupDisplays = groups <= 4 ? BuildColumns(root, match, groups, quick) : BuildRows(root, match, quick);
  std::vector<VictoryDisplay*> displays;
  std::vector<RunningTotals::Slot> totals;
  // Both lists are filled in the order of the groups, so position i in either one belongs to group
  // i.
  for (const GroupDisplays& group : groupDisplays) {
    displays.push_back(group.victories);
    totals.push_back(group.total);
  }

  auto& sheetButton = kit::TextButton(play, "Placar", "Placar", kit::ButtonStyle::Secondary);
  sheetButton.GetObject().Transform().Place({0, 0}, {kSide, kClockTop + (kClockHeight - kit::kTouchTarget) / 2},
                                            {196, kit::kTouchTarget});
  auto& undo = kit::TextButton(play, "Desfazer", "Desfazer", kit::ButtonStyle::Secondary);
  undo.GetObject().Transform().Place({0, 0}, {kSide, kEndButtonTop}, {200, kit::kButtonHeight});
  auto& end = GoldButton(play, "EndMatch", "ENCERRAR PARTIDA");
  // The undo button ends at 16 + 200 = 216. Taking three sides and those 200 off the design width
  // leaves a gap of 16 between the two buttons and 16 at the right edge.
  end.GetObject().Transform().Place({1, 0}, {-kSide, kEndButtonTop}, {kDesignWidth - 3 * kSide - 200, kit::kButtonHeight});

  play.AddComponent<VictoryController>(std::move(displays));
  play.AddComponent<RunningTotals>(std::move(totals));

  RulesDisplay& rulesDisplay = MakeRulesPanel(root);
  MakeTaskBar(root);
  // Capped like the rows of the board, so a larger number of groups doesn't ask for more than
  // kMaxGroups here or in the results.
  ScoreSheetController& sheets = AddScoreSheet(root, play, std::min(groups, kMaxGroups), true);
  VictoryModal& results = BuildResultsModal(root, std::min(groups, kMaxGroups));
  BasicModal& exit = BuildExitModal(root);
  BasicModal& reopen = MakeBasicModal(root, "ReopenModal", "REABRIR", "CANCELAR");
  BasicModal& doubt = MakeBasicModal(root, "DoubtModal", "ENCERRAR", "VOLTAR");
  // Built only for a spec with a pad. The name "NumberPad" is what PadOpener looks for under this
  // same root.
  if (quick.pad) BuildNumberPad(root);
  BuildLiveShare(root, play, kClockTop + kClockHeight / 2);
  auto& journalNotice = kit::Panel(play, "JournalNotice", kit::Colors().strong, 20);
  // Lies over the bottom of the board: it starts at 130 + 880 - 130 = 880 and ends at 1000, 10
  // above the board's end.
  journalNotice.GetObject().Transform().StretchWidth(0, kBoardTop + kBoardHeight - 130, 120, kSide);
  auto& noticeText = kit::Text(journalNotice.GetObject(), "Text", MatchJournalKeeper::kNotice, kit::kSmall, kit::Colors().highlight);
  noticeText.GetObject().Transform().Stretch(16);
  // Hidden from the start; MatchJournalKeeper turns it on when a write fails and off again after
  // kNoticeSeconds.
  journalNotice.GetObject().SetActive(false);
  play.AddComponent<MatchJournalKeeper>(&journalNotice.GetObject());
  play.AddComponent<AwakeScreenKeeper>();
  play.AddComponent<ScoreAnnouncer>();
  auto& controller = play.AddComponent<GamblingController>(&playPanel, &rulesDisplay, &results, &exit, &reopen, &doubt);
  end.OnClick([&controller] { controller.EndMatch(); });
  sheetButton.OnClick([&sheets] { sheets.OpenSheet(); });
  undo.OnClick([&controller] { controller.Undo(); });
  // When the correction ends the game, the sheet closes before the controller handles the outcome.
  // Otherwise the sheet stays open and only the controller is told.
  sheets.SetOnCorrected([&sheets, &controller](const MatchCorrection& outcome) {
    if (outcome.isOver) sheets.CloseSheet();
    controller.OnMatchCorrected(outcome);
  });
  rules.OnClick([&controller] { controller.ShowRules(); });
}

}  // namespace Vessora::Tallykeep::V2
