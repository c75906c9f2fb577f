/*
 * Parses the date label's text with the pattern that wrote it; a click without an action does
 * nothing.
 */
#include "online/match_list_item.h"

namespace Vessora::Tallykeep::V2 {

std::optional<platform::DateTime> MatchListItem::CreatedDate() const {
  return platform::ParseExact(_createdDateDisplay->Text(), kDatePattern);
}

void MatchListItem::ItemClick() {
  if (onItemClick_) onItemClick_();
}

}  // namespace Vessora::Tallykeep::V2
