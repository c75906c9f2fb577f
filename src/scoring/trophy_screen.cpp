// "Trophy": the winner in large type under a trophy, and the three ways on.
#include "platform/ui/layout_group.h"
#include "platform/ui/picture.h"
#include <algorithm>

#include "core/game_manager.h"
#include "scoring/end_game.h"
#include "scoring/score_sheet_controller.h"
#include "scoring/scoring_screens.h"
#include "shell/basic_modal.h"
#include "scoring/screen_designs.h"
#include "scoring/unkept_game_notice.h"
#include "shell/design_kit.h"
#include "shell/screen_frame.h"
#include "shell/task_bar_template.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

// Builds the trophy and the text block under it, and returns the EndGame that holds both labels.
// The block starts 330 below `top`, 30 under the 300 high picture. With `top` at 40 it spans 370
// to 710, which clears the first button at 780.
EndGame& BuildTrophyResult(Object& content, float top) {
  Object& trophy = content.AddChild("Trophy");
  trophy.Transform().Place({0.5f, 0}, {0, top}, {300, 300});
  trophy.AddComponent<Image>(kit::kNoTint, Picture::FromAsset("pictures/trophy.svg")).SetPreserveAspect(true);

  // The winner and the victories stand centred together; after a tie only "Empate!" shows.
  Object& result = content.AddChild("Result");
  result.Transform().StretchWidth(0, top + 330, 340, kit::kMargin);
  result.AddComponent<LayoutGroup>(LayoutGroup::Axis::Vertical, 10, 0, false, LayoutGroup::Placement::Centre);
  auto& names = kit::Text(result, "Winner", "Fim de jogo", 64, kit::Colors().highlight);
  names.SetBold(true);
  names.SetShrinkToFit(28);
  // The two labels, 250 and 80 high, leave 10 of the block's 340, so a change to one height has to
  // be matched in the others.
  names.GetObject().Transform().SetSizeDelta({kDesignWidth - 2 * kit::kMargin, 250});
  auto& points = kit::Text(result, "Victories", "", kit::kTitle, kit::Colors().onStrongSoft);
  points.SetBold(true);
  points.GetObject().Transform().SetSizeDelta({kDesignWidth - 2 * kit::kMargin, 80});
  return content.AddComponent<EndGame>(&names, &points);
}

void BuildTrophy(Object& root) {
  Object& content = BeginScreen(root, kit::Colors().strong);
  // The EndGame sits on `content`, and the handlers below capture it by reference, so it must live
  // as long as the buttons can be clicked.
  EndGame& endGame = BuildTrophyResult(content, 40);

  auto place = [](Button& button, float top) {
    button.GetObject().Transform().Place({0.5f, 0}, {0, top}, {560, kit::kButtonHeight});
  };
  auto& replay = GoldButton(content, "Replay", "JOGAR DE NOVO");
  place(replay, 780);
  replay.OnClick([&endGame] { endGame.Replay(); });
  auto& newGame = kit::TextButton(content, "NewGame", "NOVO JOGO", kit::ButtonStyle::Secondary);
  place(newGame, 900);
  newGame.OnClick([&endGame] { endGame.NewGame(); });
  // Recolours the caption for the strong background. The caption is found by name and used
  // unchecked, so the button must have a "Caption" child with a Label.
  auto ghost = [&content](const std::string& name, const std::string& caption) -> Button& {
    auto& button = kit::TextButton(content, name, caption, kit::ButtonStyle::Ghost);
    button.GetObject().FindChild("Caption")->GetComponent<Label>()->SetColor(kit::Colors().onStrongSoft);
    return button;
  };
  auto& sharePicture = ghost("SharePicture", "COMPARTILHAR");
  // The full-width place, which holds when no second share button joins it below.
  place(sharePicture, 1020);
  // The link through the social network, beside the picture, only where it leads somewhere.
  if (GameManager::SocialNetworkOffered()) {
    auto& share = ghost("Share", "FACEBOOK");
    // Two buttons 270 wide, centred 145 to either side of the middle, leave a gap of 20 and
    // together span the same 560 as the buttons above.
    share.GetObject().Transform().Place({0.5f, 0}, {145, 1020}, {270, kit::kButtonHeight});
    sharePicture.GetObject().Transform().Place({0.5f, 0}, {-145, 1020}, {270, kit::kButtonHeight});
    share.OnClick([&endGame] { endGame.Share(); });
  }

  // Its click handler is set further down, once the score sheet it opens exists.
  auto& sheetButton = kit::TextButton(content, "Placar", "Placar", kit::ButtonStyle::Secondary);
  sheetButton.GetObject().Transform().Place({0, 0}, {kit::kMargin / 2, 32}, {170, kit::kTouchTarget});

  MakeTaskBar(root);
  const Gambling* gambling = GameManager::HasInstance() ? GameManager::Instance().CurrentGambling().get() : nullptr;
  // Without a manager or a current game the sheet gets kMaxGroups columns. With one, the clamp
  // keeps the number of groups within 1 to kMaxGroups.
  const int groups = gambling ? std::clamp(NumberOfGroups(gambling->NumberOfPlayers(), gambling->TypePlayers()), 1, kMaxGroups) : kMaxGroups;
  ScoreSheetController& sheets = AddScoreSheet(root, content, groups, false);
  BasicModal& notice = MakeBasicModal(root, "CorrectionNotice", "OK", "");
  BasicModal& shareNotice = MakeBasicModal(root, "ShareNotice", "OK", "");
  // The button and the score sheet share through the same notice, so this handler has to wait
  // until the notice is made.
  sharePicture.OnClick([&endGame, &shareNotice] { endGame.SharePicture(shareNotice); });
  sheets.Sheet().SetOnShare([&endGame, &shareNotice] { endGame.SharePicture(shareNotice); });
  sheetButton.OnClick([&sheets] { sheets.OpenSheet(); });
  // A match corrected on the sheet goes back to EndGame, which also receives the dialog for
  // telling about it.
  sheets.SetOnCorrected([&endGame, &notice](const MatchCorrection& outcome) { endGame.OnMatchCorrected(outcome, notice); });
  // Comes last so that its dialogs are added to the root after the sheet and the other notices.
  AddUnkeptGameNotice(root);
}

}  // namespace Vessora::Tallykeep::V2
