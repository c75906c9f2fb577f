#pragma once
// One past game in the history list: its icon, its name and when it was created, and what
// touching it does.
#include <memory>
#include <optional>
#include <string>

#include "core/task_bar.h"
#include "platform/scene/component.h"
#include "platform/time/date_time.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace Vessora::Tallykeep::V2 {

class MatchListItem : public platform::Component {
 public:
  static constexpr const char* kDatePattern = "dd/MM/yyyy - HH:mm";

  MatchListItem(platform::Image* iconDisplay, platform::Label* nameDisplay, platform::Label* createdDateDisplay)
      : _iconDisplay(iconDisplay), _nameDisplay(nameDisplay), _createdDateDisplay(createdDateDisplay) {}

  const std::shared_ptr<platform::Picture>& Icon() const { return _iconDisplay->GetPicture(); }
  void SetIcon(std::shared_ptr<platform::Picture> icon) { _iconDisplay->SetPicture(std::move(icon)); }
  const std::string& Name() const { return _nameDisplay->Text(); }
  void SetName(std::string name) { _nameDisplay->SetText(std::move(name)); }
  // Read back from the label; nullopt while it shows no date.
  std::optional<platform::DateTime> CreatedDate() const;
  // No date leaves the label empty.
  void SetCreatedDate(const std::optional<platform::DateTime>& created) {
    _createdDateDisplay->SetText(created ? created->Format(kDatePattern) : "");
  }
  const Vessora::Tallykeep::V2::Action& OnItemClick() const { return onItemClick_; }
  void SetOnItemClick(Vessora::Tallykeep::V2::Action action) { onItemClick_ = std::move(action); }

  // The item's button.
  void ItemClick();

  const char* TypeName() const override { return "MatchListItem"; }

 private:
  platform::Image* _iconDisplay;
  platform::Label* _nameDisplay;
  platform::Label* _createdDateDisplay;
  Vessora::Tallykeep::V2::Action onItemClick_;
};

}  // namespace Vessora::Tallykeep::V2
