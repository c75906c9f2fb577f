/*
 * Builds the banner dialog and fills it from feed items. MakeBannersModal assembles the objects
 * and hands the modal its title, scroll view and two builder functions; Init then creates a page,
 * a marker and a download for each complete item it keeps. The downloads run as separate routines,
 * so pictures may arrive in any order, and each one reaches its own page through a callback. Set
 * the close action before the user can close the dialog, because Close runs whatever action is
 * held when its fade ends.
 */
#include "startup/banners_modal.h"

#include "platform/core/log.h"
#include "platform/routine/http_await.h"
#include "platform/scene/engine.h"
#include "platform/scene/required_parts.h"
#include "platform/ui/ui_tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "shell/design_kit.h"
#include "shell/link_opener.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

namespace {
constexpr float kFade = 0.1f;

// Links come from a feed served outside the app; only web addresses go to the system.
bool IsWebAddress(const std::string& url) { return url.starts_with("https://") || url.starts_with("http://"); }
}  // namespace

void BannersModal::Awake() { _canvasGroup = &platform::Require<PanelGroup>(*this, "a PanelGroup"); }

void BannersModal::Init(const std::string& title, const std::vector<XmlNode>& items) {
  _titleDisplay->SetText(title);
  size_t pages = 0;
  for (const XmlNode& item : items) {
    XmlNode image = item.Child("image");
    XmlNode link = item.Child("link");
    // An item without an image or a link is passed over before the counter moves, so it uses up
    // none of the page limit.
    if (!image.Valid() || !link.Valid()) continue;
    // The comparison sees the count before this item: the first 12 complete items see 0 to 11 and
    // get pages, the 13th sees 12, logs the error and ends the loop.
    if (pages++ == kMaxPages) {
      Log::Error("Banner feed has more than " + std::to_string(kMaxPages) + " banners; the rest are left out.");
      break;
    }
    CreateItem(image.InnerText(), link.InnerText());
  }
  _canvasGroup->SetBlocksInput(true);
  FadeTo(*_canvasGroup, 1, kFade).OnComplete(Weak(), [group = _canvasGroup] { group->SetAcceptsInput(true); });
}

void BannersModal::Close() {
  _canvasGroup->SetAcceptsInput(false);
  FadeTo(*_canvasGroup, 0, kFade).OnComplete(Weak(), [this] {
    _canvasGroup->SetBlocksInput(false);
    // Moved out first: it may leave the screen.
    if (Action run = _onClose) run();
  });
}

void BannersModal::CreateItem(const std::string& imageUri, const std::string& url) {
  Object& page = _scrollSnap->AddPage(_templatePage);
  Object& markers = *_scrollSnap->Pagination();
  // The marker is named from the count before it is added, so the first is "Marker0". Adding it in
  // the same call as the page keeps one marker to a page.
  GetEngine().Instantiate(_templateMarker, markers, "Marker" + std::to_string(markers.Children().size()));
  // The download can finish after the page is gone, so the callback holds the page weakly and
  // gives up if it cannot lock it. The link is captured by value because the caller's string may
  // not last that long.
  StartRoutine(LoadSprite(imageUri, [page = page.Weak(), url](std::shared_ptr<Picture> picture) {
    auto shown = page.lock();
    if (!shown) return;
    shown->GetComponent<Image>()->SetPicture(std::move(picture));
    auto* button = shown->GetComponent<Button>();
    button->RemoveAllListeners();
    // A refused link still leaves the picture on show; the button just gets no listener.
    if (!IsWebAddress(url)) {
      Log::Error("Banner link is not a web address: " + url);
      return;
    }
    button->AddListener([url] { OpenLink(url); });
  }));
}

// Both parameters are taken by value because the routine goes on after the caller returns, and
// references could dangle across the co_await. The callback runs only when a picture was decoded;
// on failure the page stays as built, without picture or link.
Routine BannersModal::LoadSprite(std::string imageUri, OnSpriteLoaded onSpriteLoaded) {
  HttpRequest request;
  request.url = std::move(imageUri);
  request.maxReplyBytes = kMaxPictureBytes;
  HttpResponse reply = co_await Fetch(std::move(request));
  if (reply.networkError) {
    Log::Error("Couldn't Get Image File - Error: " + reply.error);
    co_return;
  }
  auto picture = GetSpriteFromWebRequest(reply);
  if (!picture) {
    Log::Error("Couldn't Get Image File - Error: the reply is not a picture");
    co_return;
  }
  onSpriteLoaded(std::move(picture));
}

std::shared_ptr<Picture> BannersModal::GetSpriteFromWebRequest(const HttpResponse& request) {
  return Picture::FromBytes(request.body);
}

namespace {

// CreateItem looks up the Image and the Button by type on each page, so both must be added here.
void BuildPage(Object& page) {
  auto& image = page.AddComponent<Image>(kit::kNoTint);
  image.SetCornerRadius(18);
  image.SetPreserveAspect(true);
  page.AddComponent<Button>();
}

void BuildMarker(Object& marker) {
  marker.Transform().SetSizeDelta({18, 18});
  // The radius is half of the 18-unit side, which makes the marker a circle.
  marker.AddComponent<Image>(kit::Colors().accent).SetCornerRadius(9);
}

}  // namespace

BannersModal& MakeBannersModal(Object& parent) {
  Object& root = parent.AddChild("BannersModal");
  root.Transform().Stretch();
  kit::FadeGroup(root, false);
  kit::Scrim(root, kit::Colors().deepScrim);

  auto& card = kit::Panel(root, "Card", kit::Colors().background, 28, true);
  Object& body = card.GetObject();
  body.Transform().Place({0.5f, 0.5f}, {0, 0}, {640, 840});

  auto& title = kit::Text(body, "Title", "", kit::kTitle, kit::Colors().heading);
  title.SetBold(true);
  title.SetShrinkToFit(kit::kBody);
  title.GetObject().Transform().StretchWidth(0, 36, 96, 36);
  kit::Panel(body, "Accent", kit::Colors().highlight, 3).GetObject().Transform().Place({0.5f, 0}, {0, 140}, {96, 6});

  Object& markers = body.AddChild("Markers");
  markers.Transform().StretchWidth(0, 652, 18, 30);
  markers.AddComponent<LayoutGroup>(LayoutGroup::Axis::Horizontal, 14, 0, false, LayoutGroup::Placement::Centre);

  Object& viewport = body.AddChild("Banners");
  viewport.Transform().Place({0.5f, 0}, {0, 190}, {580, 420});
  viewport.AddChild("Pages").Transform().Stretch();
  auto& pages = viewport.AddComponent<PagedScrollView>(&markers);

  auto& close = kit::TextButton(body, "Fechar", "Fechar", kit::ButtonStyle::Primary);
  close.GetObject().Transform().Place({0.5f, 1}, {0, -40}, {360, kit::kButtonHeight});

  // Comes after the title and the scroll view because the constructor takes their addresses.
  auto& modal = root.AddComponent<BannersModal>(&title, BuildPage, BuildMarker, &pages);
  // The capture refers to the component itself, not to the local name, so it stays valid after
  // this function returns for as long as the component lives.
  close.OnClick([&modal] { modal.Close(); });
  return modal;
}

}  // namespace Vessora::Tallykeep::V2
