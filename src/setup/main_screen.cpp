// "Main": the game chooser, one card per game of the catalogue and one to suggest a game.
#include "model/game_data.h"
#include "model/game_utils.h"
#include "platform/ui/picture.h"
#include "setup/chooser_controller.h"
#include "setup/setup_screens.h"
#include "shell/screen_frame.h"
#include "shell/task_bar_template.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

namespace {

// Three cells of 200 with two gaps of 20 take up 640 in width, the side margin not included.
constexpr int kColumns = 3;
constexpr float kGridTop = 110;
constexpr float kCellWidth = 200;
constexpr float kCellHeight = 230;
constexpr float kGap = 20;
// The values 0 to 10 are cast to Game, so this must agree with that enum. It is also the cell of
// the suggestion card, which follows the last game.
constexpr int kGameCount = 11;

// One card of the grid at `cell`: a picture over a caption. Returns its button.
Button& AddCard(Object& grid, int cell, const std::string& name, const std::shared_ptr<Picture>& icon,
                const std::string& caption) {
  // Cells fill row by row. Cell 4 is column 1 of row 1: x is the margin + 220, and y is 110 + 250
  // = 360.
  float x = kit::kMargin + (cell % kColumns) * (kCellWidth + kGap);
  float y = kGridTop + (cell / kColumns) * (kCellHeight + kGap);
  Object& card = grid.AddChild(name);
  card.Transform().Place({0, 0}, {x, y}, {kCellWidth, kCellHeight});
  card.AddComponent<Image>(kit::Colors().surface).SetCornerRadius(kit::kRadius);
  auto& button = card.AddComponent<Button>();
  Object& iconObject = card.AddChild("Icon");
  iconObject.Transform().Place({0.5f, 0}, {0, 22}, {140, 140});
  // Without a picture the image is drawn in the clear colour, so the slot stays empty but keeps
  // its place.
  auto& image = iconObject.AddComponent<Image>(icon ? kit::kNoTint : kit::kClear, icon);
  image.SetPreserveAspect(true);
  auto& label = kit::Text(card, "Caption", caption, kit::kBody, kit::Colors().heading);
  label.SetBold(true);
  label.SetWrap(false);
  // With wrapping off, a long name shrinks to fit its single line, down to size 18.
  label.SetShrinkToFit(18);
  label.GetObject().Transform().StretchWidth(1, -16, 50, 10);
  // With the pivot on the lower edge, the -16 above sets the caption's bottom 16 above the card's.
  label.GetObject().Transform().SetPivot({0.5f, 1});
  return button;
}

// Finds the game's data by its display name. A game without data gives null, and its card then
// shows just the caption.
std::shared_ptr<Picture> GameIcon(Game game) {
  auto data = LoadGameData(GameUtils::DisplayName(game));
  return data ? Picture::FromAsset(data->Icon()) : nullptr;
}

}  // namespace

void BuildMainScreen(Object& root) {
  Object& content = BeginScreen(root);
  auto& prompt = kit::Text(content, "Prompt", "Qual é o jogo de hoje?", kit::kHeading, kit::Colors().heading);
  prompt.SetBold(true);
  prompt.GetObject().Transform().StretchWidth(0, 30, 60, kit::kMargin);

  Object& grid = content.AddChild("Games");
  grid.Transform().Stretch();
  // Keeps each button with its slug until the chooser exists, since the handlers can be set only
  // after the dialogs and the chooser are made.
  std::vector<std::pair<Button*, std::string>> gameButtons;
  for (int value = 0; value < kGameCount; ++value) {
    auto game = static_cast<Game>(value);
    std::string displayName = GameUtils::DisplayName(game);
    gameButtons.emplace_back(&AddCard(grid, value, displayName, GameIcon(game), displayName), GameUtils::GameToSlug(game));
  }
  Button& suggest = AddCard(grid, kGameCount, "Suggest", nullptr, "Sugerir");
  // Fills the empty icon slot of the suggestion card, so its position and size repeat those of
  // "Icon" in AddCard and must change with them.
  kit::Text(suggest.GetObject(), "Plus", "+", 110, kit::Colors().highlight).GetObject().Transform().Place({0.5f, 0}, {0, 22}, {140, 140});

  MakeTaskBar(root);
  // Takes whole numbers, matching what the chooser's ParseInitialPoints accepts.
  auto& points = MakeInitialPointsModal(root, "InitialPointsModal", "Pontos iniciais",
                                        "Com quantos pontos cada jogador começa?", "Ex.: 1000",
                                        TextField::Content::Integer);
  auto& suggestion = MakeInitialPointsModal(root, "SuggestionModal", "Sugerir um jogo",
                                            "Sentiu falta de algum jogo? Conte pra gente qual é.", "Nome do jogo",
                                            TextField::Content::Standard, "Enviar");
  auto& chooser = content.AddComponent<ChooserController>(&points, &suggestion);
  // Each handler copies its slug, because `gameButtons` is gone when this function returns. The
  // chooser can be captured by reference, as it belongs to `content`.
  for (auto& [button, slug] : gameButtons) button->OnClick([&chooser, slug = slug] { chooser.SelectGame(slug); });
  suggest.OnClick([&chooser] { chooser.SelectOther(); });
}

}  // namespace Vessora::Tallykeep::V2
