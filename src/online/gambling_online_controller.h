#pragma once
// The history of the screen "Profile": fetches the signed-in user's past games once per visit,
// page by page as the list scrolls near its end, and lists them newest first in a list that
// keeps only the rows in view; touching one fetches it and shows its matches in the popup.
// A first page refused by the service (202 or above) is the "Atenção" dialog, leading to
// "Main". A service that ignores the paging parameters sends every game at once: a reply
// longer than a page, or one that repeats games already listed, ends the paging.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "online/running_match_popup.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/time/date_time.h"
#include "platform/ui/picture.h"
#include "platform/ui/virtual_list.h"
#include "shell/basic_modal.h"

namespace Vessora::Tallykeep::V2 {

class GamblingOnlineController : public platform::Component {
 public:
  static constexpr const char* GamblingResource = "/gambling.json";
  static constexpr const char* GamblingByIdResource = "/gambling/{0}.json";
  static constexpr const char* kCreatedPattern = "yyyy-MM-dd HH:mm:ss";
  static constexpr size_t kPageSize = 50;
  // The next page is asked for when fewer rows than this are left below the viewport.
  static constexpr size_t kRowsAhead = 20;

  // `list`'s rows carry a MatchListItem and a button calling its ItemClick.
  GamblingOnlineController(platform::VirtualList* list, RunningMatchPopup* matchesModal, BasicModal* alertModal)
      : _list(list), _matchesModal(matchesModal), _alertModal(alertModal) {}

  void FetchAllGamblingResponse(const std::string& json);
  // Appends one game to the list.
  void AddItem(const std::optional<std::string>& id, const std::optional<std::string>& gameName,
               const std::optional<std::string>& created);
  void FetchGamblingResponse(const std::string& json);
  static void LoadMainScene();
  size_t ItemCount() const { return _entries.size(); }
  // The list's binder: shows game `index` in `row`.
  void BindItem(platform::Object& row, int index);

  void Awake() override;
  void Start() override;
  void Update(float dt) override;
  const char* TypeName() const override { return "GamblingOnlineController"; }

 private:
  struct Entry {
    std::string id;
    std::string name;
    std::optional<platform::DateTime> created;
    std::optional<std::string> gameName;  // as the reply gives it: the settings asset's name
  };

  platform::Routine FetchAllGambling();
  platform::Routine FetchGambling(const std::string& id);
  std::string PageResource() const;
  void EndPaging() { _pagingOver = true; }
  // The game's icon once it has been loaded, else the row's own picture; the first row that
  // needs an icon not yet loaded asks for it, and Update loads one a frame (each game's
  // settings asset is read once per visit), so a page of new games never stalls a frame.
  std::shared_ptr<platform::Picture> IconFor(const std::optional<std::string>& gameName);
  void LoadOneIcon();

  platform::VirtualList* _list;
  RunningMatchPopup* _matchesModal;
  BasicModal* _alertModal;
  std::vector<Entry> _entries;
  std::set<std::string> _knownIds;
  std::map<std::string, std::shared_ptr<platform::Picture>> _icons;  // null: no asset
  std::set<std::string> _iconsWanted;
  std::optional<std::shared_ptr<platform::Picture>> _rowPicture;
  std::optional<std::string> _lastId;  // the last game of the last page, in the reply's order
  bool _pageInFlight = false;
  bool _pagingOver = false;
};

}  // namespace Vessora::Tallykeep::V2
