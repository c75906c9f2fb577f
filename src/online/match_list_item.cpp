#include "online/match_list_item.h"

std::optional<platform::DateTime> MatchListItem::CreatedDate() const {
  return platform::ParseExact(_createdDateDisplay->Text(), kDatePattern);
}

void MatchListItem::ItemClick() {
  if (onItemClick_) onItemClick_();
}
