/*
 * Works out the result of GameManager's current record and writes it into two labels. Announce
 * does this on Start, and again when a correction leaves the game over; a correction that reopens
 * the game saves it and goes back to the play screen. Share sends the labels' text, so it depends
 * on Announce having filled them, while SharePicture works from the record itself.
 */
#include "scoring/end_game.h"

#include <algorithm>
#include <vector>

#include "core/game_manager.h"
#include "history/kept_game.h"
#include "history/upload_outbox.h"
#include "core/account_session.h"
#include "platform/scene/engine.h"
#include "platform/scene/object.h"
#include "platform/time/clock.h"
#include "scoring/game_share.h"
#include "scoring/names_text.h"
#include "scoring/points_text.h"
#include "scoring/save_failed_notice.h"
#include "shell/link_opener.h"
#include "shell/play_screen_name.h"

namespace Vessora::Tallykeep::V2 {

namespace {
constexpr const char* kAnalyticsCategory = "Fim de Jogo";
}

int EndGame::GetBestPoints(const std::map<int, int>& players) {
  int best = 0;
  for (const auto& [group, count] : players) best = std::max(best, count);
  return best;
}

void EndGame::Start() { Announce(); }

void EndGame::Announce() {
  GameManager& core = GameManager::Instance();
  const Gambling& gambling = *core.CurrentGambling();
  const bool byLowest = core.GetCurrentGameData().value().VictoryByLowest();
  const VictoryCounts table = byLowest ? gambling.FindLowest() : gambling.FindHighest();
  const int best = GetBestPoints(table);
  std::vector<int> winners;
  // `best` is the maximum, so this collects each group that reaches it: counts of 2, 2 and 1 give
  // two winners and a tie. With no victories yet, `best` is 0 and all groups tie.
  for (const auto& [group, count] : table)
    if (count >= best) winners.push_back(group);
  const PointTotals totals = gambling.Totals();
  // A game decided by points ignores the victory counts: the leaders by total replace the winners
  // found above.
  if (gambling.decision.ByPoints()) winners = TotalLeaders(totals, byLowest);
  if (winners.size() >= 2) {
    namesDisplay->GetObject().SetActive(false);
    pointsDisplay->SetText("Empate!");
  } else if (winners.size() == 1) {
    // An earlier call may have hidden the names for a tie that a correction has since broken.
    namesDisplay->GetObject().SetActive(true);
    const bool single = gambling.TypePlayers() == TypePlayers::Single;
    namesDisplay->SetText(JoinNames(gambling.Players().at(winners.front())) + (single ? "\nganhou!" : "\nganharam!"));
    if (gambling.decision.ByPoints()) {
      pointsDisplay->SetText(PointsText(totals.at(winners.front())));
    } else {
      pointsDisplay->SetText(std::to_string(best) + (best == 1 ? " vitória" : " vitórias"));
    }
  }
}

void EndGame::OnMatchCorrected(const MatchCorrection& outcome, BasicModal& notice) {
  GameManager& core = GameManager::Instance();
  // Runs before the outcome is looked at, so the kept game is told of the correction whether or
  // not the game is still over.
  const CorrectionUpload upload = KeptGameCorrected(*core.CurrentGambling(), core.InitialValue(), core.GetCurrentGameData().value().VictoryByLowest(),
                    outcome.isOver);
  if (!outcome.isOver) {
    const Gambling& gambling = *core.CurrentGambling();
    const std::string playScreen = PlayScreenName(gambling.NumberOfPlayers(), gambling.TypePlayers());
    SaveStateOrTell(GetObject(), true, [this, playScreen] { GetEngine().LoadScreen(playScreen); });
    return;
  }
  Announce();
  // This notice shows even when signed out, as nothing will be sent; the promise to send is made
  // only to a signed-in user.
  if (upload == CorrectionUpload::OldPointsKept) {
    notice.Show("Correção salva", kUploadedCopyKeepsOldPoints);
  } else if (upload != CorrectionUpload::None && AccountSession::IsSignedIn()) {
    notice.Show("Correção salva", kCorrectionWillBeSent);
    UploadOutbox::SendSoon();
  }
}

void EndGame::NewGame() {
  GameManager::Instance().LogEventGA(kAnalyticsCategory, "Começar nova Partida", std::nullopt);
  GetEngine().LoadScreen("Main");
}

void EndGame::Replay() {
  Gambling& gambling = *GameManager::Instance().CurrentGambling();
  // The players and the set-up stay. Without matches, GamblingController::Start does not take the
  // record for a resumed game on that account.
  gambling.SetMatches({});
  GetEngine().LoadScreen(PlayScreenName(gambling.NumberOfPlayers(), gambling.TypePlayers()));
}

void EndGame::Share() {
  GameManager& core = GameManager::Instance();
  core.LogEventGA(kAnalyticsCategory, "Compartilhar", std::nullopt);
  if (!core.Share(kShareTitle, namesDisplay->Text() + " " + pointsDisplay->Text())) SayLinkCannotOpen();
}

void EndGame::SharePicture(BasicModal& notice) {
  GameManager& core = GameManager::Instance();
  core.LogEventGA(kAnalyticsCategory, "Compartilhar", std::nullopt);
  ShareGamePicture(*core.CurrentGambling(), core.GetCurrentGameData().value().VictoryByLowest(),
                   platform::Clock::NowLocal(), notice);
}

void EndButtonTextSelector::Start() {
  const std::string name = GameManager::Instance().CurrentDisplayName();
  if (name == "Buraco" || name == "Tranca") _buttonText->SetText("TERMINAR JOGO");
}

}  // namespace Vessora::Tallykeep::V2
