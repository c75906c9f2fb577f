#pragma once
// Rows of chips, "Todos" and one icon per card game, that picks which games a screen shows.
//
//   auto& filter = BuildGameFilterBar(content, 20);
//   filter.OnChange([this](const std::optional<std::string>& slug) { Show(slug); });
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/image.h"

namespace Vessora::Tallykeep::V2 {

class GameFilterBar : public platform::Component {
 public:
  using Change = std::function<void(const std::optional<std::string>& slug)>;

  // chips[0] is "Todos"; chips[k] for k >= 1 is slugs[k - 1].
  GameFilterBar(std::vector<platform::Image*> chips, std::vector<std::string> slugs)
      : chips_(std::move(chips)), slugs_(std::move(slugs)) {}

  void OnChange(Change change) { change_ = std::move(change); }
  void Select(int chip);
  const std::optional<std::string>& Selected() const { return selected_; }
  const char* TypeName() const override { return "GameFilterBar"; }

 private:
  std::vector<platform::Image*> chips_;
  std::vector<std::string> slugs_;
  std::optional<std::string> selected_;
  Change change_;
};

// Builds the bar `top` units below the parent's top, two rows of chips, "Todos" chosen.
inline constexpr float kGameFilterHeight = 200;
GameFilterBar& BuildGameFilterBar(platform::Object& parent, float top);

// The slug's display name ("Mau-Mau"); the slug itself when it is not a known game.
std::string GameDisplayName(const std::string& slug);

}  // namespace Vessora::Tallykeep::V2
