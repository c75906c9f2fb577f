/*
 * Turns a click on a game into a new current game and leads on to the "Type" screen, either
 * directly or through the initial points dialog. Both routes end in LoadTypeScene, which reads the
 * dialog's value. Suggestions take a separate path, from their own dialog to a mail link.
 */
#include "setup/chooser_controller.h"

#include <charconv>
#include <memory>

#include "core/app_config.h"
#include "core/game_manager.h"
#include "model/game_utils.h"
#include "platform/scene/engine.h"
#include "shell/link_opener.h"
#include "shell/sounds.h"

namespace Vessora::Tallykeep::V2 {

namespace {

constexpr std::string_view kEscapedCharacters = "&;:<>=?'/\\!#%+$,{}|^[]@\"`";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

void ChooserController::Awake() {
  TaskBar* taskBar = FindTaskBar();
  if (!taskBar) return;
  taskBar->SetTitle("Escolha um jogo");
  _modalInitialPoints->SetOnConfirm([this] { LoadTypeScene(); });
  _modalGameSugestion->SetOnConfirm([this] { SendEmail(); });
}

void ChooserController::SelectGame(const std::string& slug) {
  sounds::Play(sounds::kClick);
  auto gambling = std::make_shared<Gambling>();
  gambling->SetGame(GameUtils::SlugToGame(slug));
  auto& core = GameManager::Instance();
  // The new record must be current before the next lines, which ask the manager for that game's
  // data and name.
  core.SetCurrentGambling(gambling);
  GameData data = core.GetCurrentGameData().value();
  core.LogEventGA("Escolha de Jogos", "Escolheu", core.CurrentDisplayName());
  if (data.HasInitialPoints())
    ShowInitialPointsModal();
  else
    LoadTypeScene();
}

void ChooserController::SelectOther() { _modalGameSugestion->Show(); }

void ChooserController::ShowInitialPointsModal() { _modalInitialPoints->Show(); }

void ChooserController::LoadTypeScene() {
  // Text that is no valid number leaves the initial value untouched, and the screen still changes.
  if (auto points = ParseInitialPoints(_modalInitialPoints->Value())) GameManager::Instance().SetInitialValue(*points);
  GetEngine().LoadScreen("Type");
}

void ChooserController::SendEmail() {
  // Only the subject and body are escaped. The typed suggestion may hold "&" or "?", which would
  // otherwise break up the link's query.
  std::string address = "mailto:" + AppConfig::Get("SuggestionMailbox") + "?subject=" + MyEscapeUrl("Sugestão de jogo") +
                        "&body=" + MyEscapeUrl("Minha sugestão de jogo é: " + _modalGameSugestion->Value());
  OpenLink(address);
}

// Works in two passes: blanks first become "+", then each "+" becomes "%20". A typed "+" is among
// the escaped characters and is already "%2b" by the second pass, so "a+b c" gives "a%2bb%20c".
std::string ChooserController::MyEscapeUrl(std::string_view url) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string escaped;
  for (char c : url) {
    auto byte = static_cast<unsigned char>(c);
    if (c == ' ') {
      escaped += '+';
    } else if (byte < 0x20 || byte > 0x7E || kEscapedCharacters.find(c) != std::string_view::npos) {
      // Works byte by byte, so "ã" (C3 A3) becomes "%c3%a3".
      escaped += '%';
      escaped += kHex[byte >> 4];
      escaped += kHex[byte & 0xF];
    } else {
      escaped += c;
    }
  }
  std::string result;
  for (char c : escaped) result += c == '+' ? std::string("%20") : std::string(1, c);
  return result;
}

std::optional<int> ChooserController::ParseInitialPoints(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  // from_chars takes a minus sign but no plus, so a leading plus is removed here. The check after
  // it rejects "+-5", which would otherwise read as -5.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "12.5" stops at the point and is refused, as is 2147483648,
  // which overflows an int.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace Vessora::Tallykeep::V2
