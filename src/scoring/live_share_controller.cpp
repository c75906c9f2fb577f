/*
 * Connects the play screen's match to the LiveShare instance and shows that share's status on the
 * screen. Start registers a source that builds the current LiveState on request, and OnDestroy
 * withdraws it. OpenShare begins a table without waiting for it: it sets `awaiting_`, and Update,
 * which polls the status, later fills the dialog or closes it with a notice. The instance is
 * looked up afresh at each use, and without one these steps do nothing.
 */
#include "scoring/live_share_controller.h"

#include <algorithm>

#include "core/game_manager.h"
#include "live/live_changes.h"
#include "platform/scene/object.h"
#include "platform/scene/required_parts.h"
#include "platform/ui/button.h"
#include "platform/ui/qr_code.h"
#include "shell/design_kit.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

namespace {

constexpr float kQrSide = 400;
constexpr float kCardHeight = 960;
constexpr float kPillWidth = 112, kPillHeight = 60;
// From the screen's right edge: the rules button, its margin and a gap.
constexpr float kSideOfRules = 16 + kit::kTouchTarget + 8;

// The screen's record: every match but the last is confirmed, the last is the open one.
std::optional<LiveState> PlayScreenState(const MatchController& match) {
  // There is no state to give until a game has a match, and back() needs a non-empty list. With
  // three matches, 2 is passed as the confirmed count and the third as the open one.
  if (!GameManager::HasInstance()) return std::nullopt;
  const std::shared_ptr<Gambling>& gambling = GameManager::Instance().CurrentGambling();
  if (!gambling || gambling->Matches().empty()) return std::nullopt;
  const Match* open = gambling->Matches().back().get();
  return LiveStateOf(*gambling, GameManager::Instance().InitialValue(), gambling->Matches().size() - 1, open,
                     !match.IsPaused(), match.Elapsed());
}

}  // namespace

void LiveShareController::Awake() {
  match_ = platform::RequireInChildren<MatchController>(*this, "a MatchController").front();
  Require(*this, parts_.dialog, "the live share dialog");
  Require(*this, parts_.notice, "the live share notice");
  parts_.dialog->SetOnConfirm([] {
    if (LiveShare* share = LiveShare::Instance()) share->Stop();
  });
  // Once the dialog is closed, a table that becomes ready later must not open it again; Update
  // then just marks the button.
  parts_.dialog->SetOnCancel([this] { awaiting_ = false; });
}

void LiveShareController::Start() {
  if (LiveShare* share = LiveShare::Instance()) share->SetSource([this] { return PlayScreenState(*match_); });
}

// The source registered in Start captures `this`, so it has to be withdrawn before the controller
// goes away.
void LiveShareController::OnDestroy() {
  if (LiveShare* share = LiveShare::Instance()) share->SetSource(nullptr);
}

// Unlike PlayScreenState, this counts the last match as confirmed too: with three matches it
// passes 3, no open match and a stopped clock at 0. Being static, it needs no controller, just the
// LiveShare instance.
void LiveShareController::GameEnded(const Gambling& gambling, int initialValue) {
  if (LiveShare* share = LiveShare::Instance())
    share->EndGame(LiveStateOf(gambling, initialValue, gambling.Matches().size(), nullptr, false, 0));
}

void LiveShareController::OpenShare() {
  LiveShare* share = LiveShare::Instance();
  if (!share) return;
  if (share->GetStatus() == LiveShare::Status::On) return ShowTable(share->Link());
  parts_.dialog->SetDescription(kCreating);
  // Code, link and stop button stay hidden or empty until ShowTable has a link, so that an earlier
  // table's address is not seen while a new one is prepared.
  parts_.qr->GetObject().SetActive(false);
  parts_.link->SetText("");
  parts_.stopButton->SetActive(false);
  parts_.dialog->Show();
  awaiting_ = true;
  share->Begin();
}

void LiveShareController::ShowTable(const std::string& link) {
  std::optional<QrCode> code = EncodeQr(link);
  // Whole pixels per module keep the code's squares even. If the code with its quiet border is 41
  // modules wide, 400 / 41 gives 9 pixels each; the floor of 4 applies from 81 modules upwards. A
  // link that cannot be encoded hides the picture and still shows the text.
  parts_.qr->SetPicture(code ? QrPicture(*code, std::max(4, static_cast<int>(kQrSide) / (code->size + 2 * kQrQuietModules))) : nullptr);
  parts_.qr->GetObject().SetActive(code.has_value());
  parts_.link->SetText(link);
  parts_.stopButton->SetActive(true);
  parts_.dialog->SetDescription(kHowTo);
  parts_.dialog->Show();
}

void LiveShareController::Mark(bool shared) {
  // Update calls this each frame, so colors are set just on a change. The initial -1 equals
  // neither 0 nor 1, which makes the first call paint the button.
  if (marked_ == int(shared)) return;
  marked_ = shared;
  const kit::Palette& colors = kit::Colors();
  parts_.button->SetColor(shared ? colors.negative : colors.surface);
  parts_.caption->SetColor(shared ? colors.onAccent : colors.accentText);
}

void LiveShareController::Update(float) {
  LiveShare* share = LiveShare::Instance();
  if (!share) return;
  const LiveShare::Status status = share->GetStatus();
  Mark(status == LiveShare::Status::On);
  if (awaiting_ && status == LiveShare::Status::On) {
    awaiting_ = false;
    ShowTable(share->Link());
  }
  const bool on = status == LiveShare::Status::On;
  if (status == LiveShare::Status::Off) {
    std::string notice = share->TakeNotice();
    // Off matters in two cases: a start that failed while the dialog waits, or a running share
    // that ended with a notice. `wasOn_` still holds the previous frame's status here, so it is
    // updated last.
    if (awaiting_ || (wasOn_ && !notice.empty())) {
      if (awaiting_) parts_.dialog->Cancel();
      awaiting_ = false;
      if (!notice.empty()) parts_.notice->ShowNotice("Ao vivo", notice);
    }
  }
  wasOn_ = on;
}

void BuildLiveShare(Object& root, Object& play, float clockMiddle) {
  const kit::Palette& colors = kit::Colors();
  // A small pill, between the clock and the rules button, inside a whole touch target.
  Object& target = play.AddChild("AoVivo");
  target.Transform().Place({1, 0}, {-kSideOfRules, clockMiddle - kit::kTouchTarget / 2}, {kPillWidth, kit::kTouchTarget});
  auto& button = target.AddComponent<Button>();
  auto& image = kit::Panel(target, "Pill", colors.surface, kPillHeight / 2);
  image.GetObject().Transform().Place({0.5f, 0.5f}, {0, 0}, {kPillWidth, kPillHeight});
  auto& caption = kit::Text(image.GetObject(), "Caption", LiveShareController::kCaption, kit::kSmall, colors.accentText);
  caption.SetBold(true);
  caption.SetWrap(false);
  caption.SetShrinkToFit(16);
  caption.GetObject().Transform().Stretch(8);

  ModalFrame frame = BuildModalFrame(root, "LiveShareModal");
  frame.card->Transform().Place({0.5f, 0.5f}, {0, 0}, {620, kCardHeight});
  frame.title->SetText(LiveShareController::kTitle);
  frame.description->SetFontSize(kit::kSmall);
  frame.description->GetObject().Transform().StretchWidth(0, 112, 76, 36);
  auto& dialog = frame.root->AddComponent<BasicModal>(frame.title, frame.description);
  dialog.SetHasCancel(true);
  Object& qr = frame.card->AddChild("QrCode");
  // Measured from the card's top, the code takes 200 to 600 and the link starts at 616; the two
  // buttons are placed from the bottom edge.
  qr.Transform().Place({0.5f, 0}, {0, 200}, {kQrSide, kQrSide});
  auto& qrImage = qr.AddComponent<Image>(kit::kNoTint);
  qrImage.SetPreserveAspect(true);
  auto& link = kit::Text(*frame.card, "Link", "", kit::kBody, colors.accentText);
  link.SetBold(true);
  link.SetWrap(false);
  link.SetShrinkToFit(14);
  link.GetObject().Transform().StretchWidth(0, 616, 60, 28);
  auto& stop = kit::TextButton(*frame.card, "Stop", "PARAR DE COMPARTILHAR", kit::ButtonStyle::Danger);
  stop.GetObject().Transform().Place({0.5f, 1}, {0, -148}, {548, kit::kButtonHeight});
  stop.OnClick([&dialog] { dialog.Confirm(); });
  auto& close = kit::TextButton(*frame.card, "Close", "FECHAR", kit::ButtonStyle::Secondary);
  close.GetObject().Transform().Place({0.5f, 1}, {0, -36}, {548, kit::kButtonHeight});
  close.OnClick([&dialog] { dialog.Cancel(); });

  BasicModal& notice = MakeBasicModal(root, "LiveShareNotice", "OK", "");
  // Awake looks for a MatchController from `play` downwards, so the play screen must contain one.
  auto& controller = play.AddComponent<LiveShareController>(
      LiveShareParts{&image, &caption, &dialog, &qrImage, &link, &stop.GetObject(), &notice});
  button.OnClick([&controller] { controller.OpenShare(); });
}

}  // namespace Vessora::Tallykeep::V2
