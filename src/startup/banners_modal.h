#pragma once
// The banner carousel: a dialog with a title, one page per banner in a paged snap scroll view,
// one marker per page, and a close control. Pages and markers are made at once in feed order;
// each page's picture downloads on its own and, once it arrives, the page opens its link.
//
//   BannersModal& modal = MakeBannersModal(root);
//   modal.SetOnClose([this] { NextScene(); });
//   modal.Init(title.InnerText(), game.SelectNodes("item"));
//
// Init blocks input beneath at once, fades in over 0.1 s and accepts input when the fade
// ends; Close stops accepting input at once, fades out over 0.1 s, stops blocking when the
// fade ends and then calls OnClose.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/task_bar.h"
#include "platform/net/http_client.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/ui/label.h"
#include "platform/ui/paged_scroll_view.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/picture.h"
#include "platform/xml/xml_document.h"

namespace Vessora::Tallykeep::V2 {

class BannersModal : public platform::Component {
 public:
  using OnSpriteLoaded = std::function<void(std::shared_ptr<platform::Picture>)>;

  // Beyond this many complete items the rest are left out, so a hostile feed cannot start
  // thousands of pages and downloads.
  static constexpr size_t kMaxPages = 12;
  static constexpr size_t kMaxPictureBytes = 4 * 1024 * 1024;

  // `templatePage` builds one object with an Image and a Button; `scrollSnap` has its
  // pagination container, which receives the markers.
  BannersModal(platform::Label* titleDisplay, platform::Template templatePage, platform::Template templateMarker,
               platform::PagedScrollView* scrollSnap)
      : _titleDisplay(titleDisplay),
        _templatePage(std::move(templatePage)),
        _templateMarker(std::move(templateMarker)),
        _scrollSnap(scrollSnap) {}

  void Init(const std::string& title, const std::vector<platform::XmlNode>& items);
  void Close();
  const Action& OnClose() const { return _onClose; }
  void SetOnClose(Action action) { _onClose = std::move(action); }

  void CreateItem(const std::string& imageUri, const std::string& url);
  static platform::Routine LoadSprite(std::string imageUri, OnSpriteLoaded onSpriteLoaded);
  // Null when the reply is not a picture the platform can decode.
  static std::shared_ptr<platform::Picture> GetSpriteFromWebRequest(const platform::HttpResponse& request);

  void Awake() override;
  const char* TypeName() const override { return "BannersModal"; }

 private:
  platform::Label* _titleDisplay;
  platform::Template _templatePage;
  platform::Template _templateMarker;
  platform::PagedScrollView* _scrollSnap;
  platform::PanelGroup* _canvasGroup = nullptr;
  Action _onClose;
};

// Builds the hidden carousel as the last child of `parent`: a dimmer over the screen and a
// card with the title ("Title"), the pages ("Banners", pages "Page0", "Page1", ...), the
// markers row ("Markers") and the close button ("Fechar").
BannersModal& MakeBannersModal(platform::Object& parent);

}  // namespace Vessora::Tallykeep::V2
