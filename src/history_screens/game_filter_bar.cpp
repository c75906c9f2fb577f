/*
 * Lays out the round filter chips and keeps track of which card game is chosen. BuildGameFilterBar
 * creates the chips first, then the component that holds them, and last the buttons that call
 * Select on it. Select recolours the chips, stores the slug and passes it to the one listener,
 * with an empty optional standing for all games.
 */
#include "history_screens/game_filter_bar.h"

#include "model/errors.h"
#include "model/game_utils.h"
#include "platform/scene/object.h"
#include "platform/ui/button.h"
#include "platform/ui/picture.h"
#include "shell/design_kit.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

namespace {

constexpr float kChip = kit::kTouchTarget, kRowGap = 8;
constexpr int kPerRow = 6;
constexpr int kGames = 11;

}  // namespace

void GameFilterBar::Select(int chip) {
  for (size_t k = 0; k < chips_.size(); ++k) chips_[k]->SetColor(static_cast<int>(k) == chip ? kit::Colors().chosen : kit::Colors().surface);
  // Chip 0 clears the choice and chip 3 takes slugs_[2]; at() throws for a chip past the end. The
  // listener is called even when the chosen chip is tapped again.
  selected_ = chip > 0 ? std::optional<std::string>(slugs_.at(chip - 1)) : std::nullopt;
  if (change_) change_(selected_);
}

std::string GameDisplayName(const std::string& slug) {
  try {
    return GameUtils::DisplayName(GameUtils::SlugToGame(slug));
  } catch (const NotSupportedError&) {
    return slug;
  }
}

GameFilterBar& BuildGameFilterBar(Object& parent, float top) {
  Object& bar = parent.AddChild("GameFilter");
  bar.Transform().StretchWidth(0, top, kGameFilterHeight, 16);
  std::vector<Image*> chips;
  std::vector<std::string> slugs;
  // The 32 is the bar's inset of 16 on both sides. Five steps plus one chip span exactly the
  // remaining width, so the sixth chip ends at the right edge.
  const float step = (kDesignWidth - 32 - kChip) / (kPerRow - 1);
  for (int k = 0; k <= kGames; ++k) {
    const std::string slug = k ? GameUtils::GameToSlug(static_cast<Game>(k - 1)) : "";
    Object& chip = bar.AddChild(k ? "Filter " + GameDisplayName(slug) : std::string("Filter Todos"));
    // Chip 7 lands in column 7 % 6 = 1 of row 7 / 6 = 1.
    chip.Transform().Place({0, 0}, {step * (k % kPerRow), (kChip + kRowGap) * (k / kPerRow)}, {kChip, kChip});
    chip.Transform().SetPivot({0, 0});
    auto& background = chip.AddComponent<Image>(kit::Colors().surface);
    background.SetCornerRadius(kChip / 2);
    if (k) {
      Object& icon = chip.AddChild("Icon");
      icon.Transform().Stretch(14);
      icon.AddComponent<Image>(kit::kNoTint, Picture::FromAsset("icons/" + slug + ".svg")).SetPreserveAspect(true);
      slugs.push_back(slug);
    } else {
      kit::Text(chip, "Caption", "Todos", kit::kSmall, kit::Colors().heading).GetObject().Transform().Stretch();
    }
    chips.push_back(&background);
  }
  auto& filter = bar.AddComponent<GameFilterBar>(chips, slugs);
  for (int k = 0; k <= kGames; ++k)
    chips[k]->GetObject().AddComponent<Button>().OnClick([&filter, k] { filter.Select(k); });
  // Only the colour needs setting, since selected_ starts empty, which already means all games.
  chips.front()->SetColor(kit::Colors().chosen);
  return filter;
}

}  // namespace Vessora::Tallykeep::V2
