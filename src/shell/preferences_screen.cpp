// "Configurações": the user's preferences, one row per switch, then the theme and the text size.
#include <string>
#include <vector>

#include "platform/ui/layout_group.h"
#include "shell/design_kit.h"
#include "shell/preferences_display.h"
#include "shell/screen_frame.h"
#include "shell/shell_screens.h"
#include "shell/task_bar_template.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

namespace {

// Rows are placed by hand from the top, so whoever adds a row must also move `top` on by its
// height and kRowGap.
constexpr float kFirstRowTop = 40;
constexpr float kRowHeight = 124;
constexpr float kChoiceRowHeight = 196;
constexpr float kRowGap = 16;
constexpr float kSwitchWidth = 220;
constexpr float kChipHeight = 96;

// Builds one panel with the preference's caption and a toggle, then hands the toggle to a
// PreferenceSwitch, which does the loading and storing.
void AddSwitchRow(Object& content, const PreferenceInfo& info, float top) {
  auto& row = kit::Panel(content, std::string(info.key), kit::Colors().surface);
  row.GetObject().Transform().StretchWidth(0, top, kRowHeight, kit::kMargin);
  auto& caption = kit::Text(row.GetObject(), "Caption", std::string(info.caption), kit::kBody, kit::Colors().text, HAlign::Left);
  RectTransform& area = caption.GetObject().Transform();
  area.SetAnchors({0, 0}, {1, 1});
  area.SetPivot({0, 0.5f});
  area.SetAnchoredPosition({32, 0});
  // The caption is 220 + 88 = 308 narrower than the row: 32 is its inset on the near side, and the
  // remaining 276 keeps it clear of the switch.
  area.SetSizeDelta({-kSwitchWidth - 88, -16});
  // Built off whatever is stored; PreferenceSwitch sets the real state in its Awake.
  Toggle& toggle = kit::Choice(row.GetObject(), "Switch", "", false, nullptr);
  toggle.GetObject().Transform().Place({1, 0.5f}, {-12, 0}, {kSwitchWidth, kChipHeight});
  // Off, the switch stands out from the white row.
  toggle.GetObject().GetComponent<Image>()->SetColor(kit::Colors().divider);
  // The toggle's own caption, empty so far, is where PreferenceSwitch writes the state.
  auto* state = toggle.GetObject().FindChild("Caption")->GetComponent<Label>();
  row.GetObject().AddComponent<PreferenceSwitch>(info.preference, &toggle, state);
}

// A caption over one chip per option; `current` is the option in effect.
void AddChoiceRow(Object& content, std::string name, std::string caption, const std::vector<std::string>& options,
                  size_t current, AppearanceChoice::Choose choose, float top) {
  auto& row = kit::Panel(content, std::move(name), kit::Colors().surface);
  row.GetObject().Transform().StretchWidth(0, top, kChoiceRowHeight, kit::kMargin);
  kit::Text(row.GetObject(), "Caption", std::move(caption), kit::kBody, kit::Colors().text, HAlign::Left)
      .GetObject().Transform().StretchWidth(0, 14, 66, 32);
  Object& chips = row.GetObject().AddChild("Options");
  chips.Transform().StretchWidth(0, 88, kChipHeight, 16);
  // The 32 is the 16 inset of the chip strip, counted on both sides; change the two together.
  constexpr float kChipGap = 12, kChipsWidth = 720 - 2 * kit::kMargin - 32;
  chips.AddComponent<LayoutGroup>(LayoutGroup::Axis::Horizontal, kChipGap);
  // AppearanceChoice ignores chips going off and never turns the former one off itself, so it
  // relies on this group to keep a single choice.
  auto& group = chips.AddComponent<ToggleGroup>();
  // The chips share evenly what the gaps leave: three options have two gaps, 24 in all, and each
  // chip gets a third of the rest. The list must not be empty, as its size is the divisor.
  float width = (kChipsWidth - kChipGap * float(options.size() - 1)) / float(options.size());
  std::vector<Toggle*> toggles;
  for (const std::string& option : options) {
    toggles.push_back(&kit::Choice(chips, option, option, false, &group));
    toggles.back()->GetObject().Transform().SetSizeDelta({width, kChipHeight});
    // "Alto contraste" takes two lines rather than shrinking.
    toggles.back()->GetObject().FindChild("Caption")->GetComponent<Label>()->SetWrap(true);
  }
  // Chip k stands for options[k], and that k is what `choose` receives. The chips are all still
  // off here; AppearanceChoice turns on `current` in its Awake.
  row.GetObject().AddComponent<AppearanceChoice>(std::move(toggles), current, std::move(choose));
}

void AddAppearanceRows(Object& content, float top) {
  std::vector<std::string> themes;
  size_t currentTheme = 0;
  for (const ThemeInfo& info : Preferences::Themes()) {
    // The size before the push is the index this theme is about to get. If none matches, the first
    // stays marked.
    if (info.theme == Preferences::CurrentTheme()) currentTheme = themes.size();
    themes.emplace_back(info.caption);
  }
  // The lambda looks k up in Preferences::Themes() again, so the captions must keep that list's
  // order and skip no entry.
  AddChoiceRow(content, "Theme", "Tema", themes, currentTheme,
               [](size_t k) { return Preferences::SetTheme(Preferences::Themes()[k].theme); }, top);
  std::vector<std::string> sizes;
  size_t currentSize = 0;
  for (int percent : Preferences::TextSizes()) {
    if (percent == Preferences::TextSize()) currentSize = sizes.size();
    sizes.push_back(std::to_string(percent) + "%");
  }
  // Sits one choice row lower, by 196 + 16 = 212.
  AddChoiceRow(content, "TextSize", "Tamanho do texto", sizes, currentSize,
               [](size_t k) { return Preferences::SetTextSize(Preferences::TextSizes()[k]); },
               top + kChoiceRowHeight + kRowGap);
}

}  // namespace

void BuildPreferences(Object& root) {
  Object& content = BeginScreen(root);
  float top = kFirstRowTop;
  for (const PreferenceInfo& info : Preferences::All()) {
    AddSwitchRow(content, info, top);
    // The first switch row starts at 40, the second at 40 + 124 + 16 = 180.
    top += kRowHeight + kRowGap;
  }
  AddAppearanceRows(content, top);
  // Steps past the two rows AddAppearanceRows has just placed, 2 * (196 + 16) = 424; a third one
  // there must be counted here too, or the note would overlap it.
  top += 2 * (kChoiceRowHeight + kRowGap);
  auto& note = kit::Text(content, "Note", "Estas escolhas ficam no aparelho, mesmo depois de sair da conta.",
                         kit::kSmall, kit::Colors().secondaryText);
  note.GetObject().Transform().StretchWidth(0, top + 10, 80, kit::kMargin);
  content.AddChild("PreferencesDisplay").AddComponent<PreferencesDisplay>();
  MakeTaskBar(root);
}

}  // namespace Vessora::Tallykeep::V2
