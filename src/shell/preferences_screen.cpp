// "Configurações": the user's preferences, one row per switch.
#include "shell/design_kit.h"
#include "shell/preferences_display.h"
#include "shell/screen_frame.h"
#include "shell/shell_screens.h"
#include "shell/task_bar_template.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

namespace {

constexpr float kFirstRowTop = 60;
constexpr float kRowHeight = 132;
constexpr float kRowGap = 20;
constexpr float kSwitchWidth = 220;

void AddSwitchRow(Object& content, const PreferenceInfo& info, float top) {
  auto& row = kit::Panel(content, std::string(info.key), kit::Colors().surface);
  row.GetObject().Transform().StretchWidth(0, top, kRowHeight, kit::kMargin);
  auto& caption = kit::Text(row.GetObject(), "Caption", std::string(info.caption), kit::kBody, kit::Colors().text, HAlign::Left);
  RectTransform& area = caption.GetObject().Transform();
  area.SetAnchors({0, 0}, {1, 1});
  area.SetPivot({0, 0.5f});
  area.SetAnchoredPosition({32, 0});
  area.SetSizeDelta({-kSwitchWidth - 88, 0});
  Toggle& toggle = kit::Choice(row.GetObject(), "Switch", "", false, nullptr);
  toggle.GetObject().Transform().Place({1, 0.5f}, {-24, 0}, {kSwitchWidth, 88});
  // Off, the switch stands out from the white row.
  toggle.GetObject().GetComponent<Image>()->SetColor(kit::Colors().divider);
  auto* state = toggle.GetObject().FindChild("Caption")->GetComponent<Label>();
  row.GetObject().AddComponent<PreferenceSwitch>(info.preference, &toggle, state);
}

}  // namespace

void BuildPreferences(Object& root) {
  Object& content = BeginScreen(root);
  float top = kFirstRowTop;
  for (const PreferenceInfo& info : Preferences::All()) {
    AddSwitchRow(content, info, top);
    top += kRowHeight + kRowGap;
  }
  auto& note = kit::Text(content, "Note", "Estas escolhas ficam no aparelho, mesmo depois de sair da conta.",
                         kit::kSmall, kit::Colors().secondaryText);
  note.GetObject().Transform().StretchWidth(0, top + 10, 80, kit::kMargin);
  content.AddChild("PreferencesDisplay").AddComponent<PreferencesDisplay>();
  MakeTaskBar(root);
}

}  // namespace Vessora::Tallykeep::V2
