/*
 * Runs one match per screen instance, from counters to results dialog. Start saves the record and
 * then appends an empty match, so from there on the last entry of Matches() is the open match and
 * the ones before it are confirmed; Confirmed() rests on this. FinishMatch saves and loads the
 * same screen again, whose new instance appends the next match, while FinishGame stores the game
 * and goes to "Trophy". Undo, reopening and corrections change confirmed matches and must then
 * refresh the victory counters and the journal.
 */
#include "scoring/gambling_controller.h"

#include "core/account_session.h"
#include "core/game_manager.h"
#include "core/web_service.h"
#include "history/kept_game.h"
#include "history/upload_outbox.h"
#include "platform/scene/engine.h"
#include "platform/scene/object.h"
#include "platform/scene/required_parts.h"
#include "platform/ui/ui_tweens.h"
#include "model/match_check.h"
#include "scoring/live_share_controller.h"
#include "scoring/names_text.h"
#include "scoring/save_failed_notice.h"

namespace Vessora::Tallykeep::V2 {
namespace {
constexpr const char* kAnalyticsCategory = "No Jogo";
}  // namespace

std::string MatchTitle(const Gambling& gambling, const std::string& title) {
  if (gambling.Type() == Type::BestOf) return title;
  if (gambling.decision.rule == DecisionRule::Target)
    return title + ": " + std::to_string(gambling.Matches().size()) + " · até " + std::to_string(gambling.decision.target);
  // The open match is already in the list, so its size is the number of the match being played:
  // two confirmed and one open in a game of five give "3 de 5".
  return title + ": " + std::to_string(gambling.Matches().size()) + " de " + std::to_string(gambling.NumberOfMatches());
}

void GamblingController::Awake() {
  _matchController = platform::RequireInChildren<MatchController>(*this, "a MatchController").front();
  _victoryController = &platform::Require<VictoryController>(*this, "a VictoryController");
  // Optional: designs without a journal keep no journal.
  _journal = GetObject().GetComponent<MatchJournalKeeper>();
  platform::Require(*this, _modalExit, "the exit dialog");
  platform::Require(*this, _modalPanel, "the results dialog").SetOnFinishGame([this] { FinishGame(); });
  _modalPanel->SetOnFinishMatch([this] { FinishMatch(); });
  _modalPanel->SetOnCancel([this] { CloseModal(); });
  // Leaving abandons the open match, as the dialog says: its journal goes with it.
  _modalExit->SetOnConfirm([this] {
    if (_journal) _journal->End();
    LoadMainScene();
  });
  _taskBar = FindTaskBar();
  if (_taskBar) _taskBar->SetOnReturnAction([this] { ShowExitModal(); });
}

void GamblingController::Start() {
  GameManager& core = GameManager::Instance();
  _gameData = core.GetCurrentGameData().value();
  _gambling = core.CurrentGambling();
  // Confirmed matches mean that the screen was loaded again for a later match, so "Iniciou" is not
  // logged for each match of a game.
  const bool resumed = core.TakeContinued() || !_gambling->Matches().empty();
  if (!resumed) core.LogEventGA(kAnalyticsCategory, "Iniciou", DisplayName());
  // The game is on disk before its match begins, a new game's too: from here on a kill loses
  // no confirmed match, and the journal keeps the open one's points.
  SaveStateOrTell(GetObject(), false, nullptr);
  // Must follow the save above: it appends the open match, which would otherwise be saved as if it
  // were confirmed.
  InitMatchController(*_gameData, *_gambling);
  // A confirmed match ends its journal, so only a match cut off by a kill finds one.
  if (_journal) _journal->Begin(*_gambling, core.InitialValue(), *_matchController, resumed);
}

std::string GamblingController::DisplayName() const { return GameManager::Instance().CurrentDisplayName(); }

void GamblingController::InitMatchController(const GameData& data, Gambling& gambling) {
  // Counted before the new match is appended, so the open match has no part in the victories.
  UpdateVictoryController(data, gambling);
  _matchController->SetMinimumPoints(data.MinimumPoints());
  _matchController->SetMaximumPoints(data.MaximumPoints());
  _matchController->SetInitialValue(data.HasInitialPoints() ? GameManager::Instance().InitialValue() : 0);
  auto match = std::make_shared<Match>();
  gambling.Matches().push_back(match);
  // Comes after the append because the title takes its match number from the list's size.
  SetTitle(gambling, DisplayName());
  _matchController->StartMatch(match, NumberOfGroups(gambling.NumberOfPlayers(), gambling.TypePlayers()));
}

void GamblingController::UpdateVictoryController(const GameData& data, const Gambling& gambling) {
  const VictoryCounts counts = data.VictoryByLowest() ? gambling.FindLowest() : gambling.FindHighest();
  for (const auto& entry : counts)
    _victoryController->SetVictories(gambling.Type(), entry, gambling.NumberOfMatches());
}

void GamblingController::SetTitle(const Gambling& gambling, const std::string& title) {
  if (_taskBar) _taskBar->SetTitle(MatchTitle(gambling, title));
}

int GamblingController::GetBestScore(bool isVictoryByLowest) const {
  // Needs an open match with at least one score, since both back() and front() are read unchecked.
  const Match& match = *_gambling->Matches().back();
  const ScoreList best = isVictoryByLowest ? match.FindLowestScore() : match.FindHighestScore();
  return best.front()->points;
}

void GamblingController::EndMatch() {
  const Match& match = *_gambling->Matches().back();
  const MatchCheck check = CheckMatch(match, *_gameData, _matchController->InitialValue());
  // Without a doubt dialog a doubtful score goes straight to the results.
  if (check.doubt == MatchDoubt::None || !_modalDoubt) {
    ShowModal();
    return;
  }
  // The clock stops while the user decides, as for the results.
  _matchController->Pause(true);
  // Confirming leaves the clock stopped, as the results dialog pauses it anyway; only cancelling
  // starts it again.
  _modalDoubt->SetOnConfirm([this] { ShowModal(); });
  _modalDoubt->SetOnCancel([this] { _matchController->Pause(false); });
  if (check.doubt == MatchDoubt::NoPoints) {
    _modalDoubt->Show("Encerrar sem pontos?", "Nenhum ponto foi marcado nesta partida.");
    return;
  }
  // The group is looked up with find, so a group without players gives the message without names.
  // The last sentence is added only for a multiple above 1: with 5 it reads "Os pontos vão de 5 em
  // 5."
  const PlayersMap players = _gambling->Players();
  auto names = players.find(check.group);
  const int multiple = _gameData->PointsMultiple();
  _modalDoubt->Show("Placar impossível?",
                    (names == players.end() ? std::string() : JoinNames(names->second) + ": ") + std::to_string(check.points) +
                        " pontos não é um placar possível em " + DisplayName() + "." +
                        (multiple > 1 ? " Os pontos vão de " + std::to_string(multiple) + " em " + std::to_string(multiple) + "." : ""));
}

void GamblingController::ShowModal() {
  // Past the goal counts too, which only a correction can bring about.
  ShowResults(*_gambling->Matches().back(), IsOverAfter(*_gambling, _gambling->Matches().size(), _gameData->VictoryByLowest()));
}

void GamblingController::ShowResults(const Match& match, bool ending) {
  // The clock stays stopped until CloseModal; finishing leaves the screen instead.
  _matchController->Pause(true);
  const bool byLowest = _gameData->VictoryByLowest();
  const ScoreList best = byLowest ? match.FindLowestScore() : match.FindHighestScore();
  const PlayersMap players = _gambling->Players();
  if (ending) {
    _modalPanel->ShowFinishGame(best.front()->points, match.Scores(), players);
  } else {
    _modalPanel->ShowFinishMatch(best.front()->points, match.Scores(), players);
  }
}

void GamblingController::CloseModal() {
  // Forgets a result brought about by a correction. If the flag stayed set, a later FinishGame
  // would drop the open match although it had been played.
  _decidedByCorrection = false;
  _matchController->Pause(false);
}

void GamblingController::Undo() {
  // Changes in the open match are taken back first; reopening is offered only when none is left
  // and a confirmed match exists.
  if (_matchController->UndoLastChange()) return;
  if (Confirmed() == 0 || !_modalReopen) return;
  _modalReopen->SetOnConfirm([this] { ReopenLastMatch(); });
  _modalReopen->Show("Reabrir a partida " + std::to_string(Confirmed()) + "?",
                     "Esta partida ainda não tem pontos. A partida anterior volta a ficar aberta, com o resultado dela.");
}

void GamblingController::ReopenLastMatch() {
  // Checked again because this method is public and can be reached without going through Undo.
  if (Confirmed() == 0) return;
  // Drops the open match, which makes the last confirmed one the open one. With two confirmed and
  // one open, two entries remain and Confirmed() falls from 2 to 1, so the save below covers one
  // match.
  _gambling->Matches().pop_back();
  const bool saved = GameManager::Instance().SaveConfirmedState(Confirmed());
  // Only the confirmed part counts: the reopened match still has its points, and its victory would
  // otherwise show while it is open.
  UpdateVictoryController(*_gameData, ConfirmedPart(*_gambling, Confirmed()));
  SetTitle(*_gambling, DisplayName());
  const auto& match = _gambling->Matches().back();
  _matchController->RestoreMatch(match, NumberOfGroups(_gambling->NumberOfPlayers(), _gambling->TypePlayers()),
                                 ParseMatchTime(match->Time()));
  if (_journal) _journal->Restart(*_gambling, GameManager::Instance().InitialValue());
  // The save was tried before the screen changed, but a failure is told only here, when the screen
  // already shows the reopened match.
  TellIfNotSaved(GetObject(), saved, true, [this] { ShowModal(); });
}

void GamblingController::OnMatchCorrected(const MatchCorrection& outcome) {
  // Leaves out the open match, whose points may be half entered.
  UpdateVictoryController(*_gameData, ConfirmedPart(*_gambling, Confirmed()));
  if (_journal) _journal->Restart(*_gambling, GameManager::Instance().InitialValue());
  // The game is still undecided, so play goes on with the open match as it stands.
  if (!outcome.isOver) return;
  _decidedByCorrection = true;
  // The open match is still at the back, so the last confirmed one is at Confirmed() - 1: with
  // four entries, index 2. ShowModal, in contrast, shows the back.
  ShowResults(*_gambling->Matches()[Confirmed() - 1], true);
}

void GamblingController::FinishMatch() {
  // Takes the whole record, as the match at the back is confirmed from here on.
  UpdateVictoryController(*_gameData, *_gambling);
  // Ending the journal and loading the screen wait in the callback, so the journal still holds the
  // points while the save is being made.
  SaveStateOrTell(GetObject(), true, [this] {
    if (_journal) _journal->End();
    GetEngine().LoadScreen(GetEngine().CurrentScreenName());
  });
}

void GamblingController::FinishGame() {
  GameManager& core = GameManager::Instance();
  core.LogEventGA(kAnalyticsCategory, "Concluiu", DisplayName());
  // A correction decided the game, so the match left open is no part of it. It must go before the
  // match count is settled and the game is kept, or it would be stored with the rest.
  if (_decidedByCorrection) _gambling->Matches().pop_back();
  _gambling->SettleMatchCount();
  UpdateVictoryController(*_gameData, *_gambling);
  // The result decides below whether the saved state may be deleted; LastUnkeptGame() is read only
  // when this gives false.
  const bool kept = KeepFinishedGame(*_gambling, core.InitialValue(), _gameData->VictoryByLowest(), AccountSession::IsSignedIn());
  UploadOutbox::SendSoon();
  LiveShareController::GameEnded(*_gambling, core.InitialValue());
  // The saved game stays until the finished one is safe: kept, or held beside it.
  if (kept || LastUnkeptGame()->held) core.DeleteState();
  if (_journal) _journal->End();
  GetEngine().LoadScreen("Trophy");
}

void GamblingController::ShowExitModal() { _modalExit->Show(); }

// Static, so it has no object to ask for its engine and goes through the current one.
void GamblingController::LoadMainScene() { platform::Engine::Current().LoadScreen("Main"); }

// The clock keeps running while the rules are shown.
void GamblingController::ShowRules() {
  GameManager::Instance().LogEventGA(kAnalyticsCategory, "Viu as Regras", DisplayName());
  // Input is refused before the fade starts, so no tap can change the points while the counters
  // vanish.
  _canvasGroup->SetAcceptsInput(false);
  platform::FadeTo(*_canvasGroup, 0, RulesDisplay::kFade).OnComplete(Weak(), [this] {
    if (_taskBar) {
      _taskBar->SetTitle("Regras");
      // While the rules show, the return button leads back to the match instead of asking to leave
      // the game.
      _taskBar->SetOnReturnAction([this] { HideRules(); });
    }
    _canvasGroup->SetBlocksInput(false);
    _rulesDisplay->Show(_gameData->Game());
  });
}

void GamblingController::HideRules() {
  // Undoes ShowRules in reverse: the counters block input at once but accept it only when fully
  // visible, and the return button gets its exit question back at that point too.
  _canvasGroup->SetBlocksInput(true);
  platform::FadeTo(*_canvasGroup, 1, RulesDisplay::kFade).OnComplete(Weak(), [this] {
    SetTitle(*_gambling, DisplayName());
    if (_taskBar) _taskBar->SetOnReturnAction([this] { ShowExitModal(); });
    _canvasGroup->SetAcceptsInput(true);
    _rulesDisplay->Hide();
  });
}

}  // namespace Vessora::Tallykeep::V2
