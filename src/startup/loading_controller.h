#pragma once
// The loading screen's controller: fades the screen in, waits 3 s while the loader fades in,
// downloads the banner feed, and either opens the carousel (the feed's entry for this app is
// inside its date window and that window was not shown yet) or moves on. Leaving fades the
// screen out over 1 s and loads "Help".
//
// The last window shown is kept in the stored settings "StartDate" and "EndDate", as the
// decimal text of DateTime::ToBinary, so each window is shown once (until sign-out clears
// the settings).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/time/date_time.h"
#include "platform/ui/image.h"
#include "platform/ui/panel_group.h"
#include "platform/xml/xml_document.h"
#include "startup/banners_modal.h"

namespace Vessora::Tallykeep::V2 {

class LoadingController : public platform::Component {
 public:
  static constexpr const char* kDefaultAppName = "Markwell";

  LoadingController(std::string uri, std::string appName, platform::Image* loader, BannersModal* modal)
      : _uri(std::move(uri)), _appName(std::move(appName)), _loader(loader), _modal(modal) {}

  void NextScene();
  static std::optional<platform::DateTime> LoadDateFromPrefs(std::string_view key);
  static void SaveDateFromPrefs(std::string_view key, std::optional<platform::DateTime> date);

  void Awake() override;
  void Start() override;
  const char* TypeName() const override { return "LoadingController"; }

 private:
  struct Banners {
    std::string title;
    std::vector<platform::XmlNode> items;
  };
  enum class Outcome { Show, Expired, AlreadyViewed };

  platform::Routine RequestFeed();
  // The banners to show, or nullopt when the screen should move on.
  std::optional<Banners> ReadFeed(std::string_view text);
  // False when a date of the entry cannot be read.
  bool ReadWindow(const platform::XmlNode& game);
  Outcome Decide() const;
  void HideLoaderThen(std::function<void()> step);

  std::string _uri;
  std::string _appName;
  platform::Image* _loader;
  BannersModal* _modal;
  platform::DateTime _startDate;
  platform::DateTime _endDate;
  platform::PanelGroup* _canvasGroup = nullptr;
};

}  // namespace Vessora::Tallykeep::V2
