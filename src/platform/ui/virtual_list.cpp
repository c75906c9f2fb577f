/*
 * Shows a long list with a small pool of row objects that are rebound to other items as the list
 * scrolls. SetCount sizes the content for the full list and grows the pool; Arrange then gives
 * each row an item, a position and its data. rows_ and shown_ run in parallel, with -1 in shown_
 * for a hidden row.
 */
#include "platform/ui/virtual_list.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/scene/object.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_view.h"

namespace platform {
namespace {

// Taller than any viewport of the 1280-unit design canvas.
constexpr float kLongestViewport = 1280;

}  // namespace

void VirtualList::Awake() {
  scroll_ = GetObject().GetComponent<ScrollView>();
  content_ = scroll_ ? scroll_->Content() : nullptr;
  // A count set before this point was only stored, so the rows are made now.
  if (content_) SetCount(count_);
}

int VirtualList::RowsNeeded() const {
  // Rows 100 high need ceil(12.8) + 1 = 14; the extra one covers a row cut off at both ends of the
  // viewport.
  return std::min(count_, static_cast<int>(std::ceil(kLongestViewport / rowHeight_)) + 1);
}

void VirtualList::SetCount(int count) {
  count_ = std::max(0, count);
  if (!content_) return;
  content_->Transform().StretchWidth(0, content_->Transform().AnchoredPosition().y, rowHeight_ * count_);
  while (static_cast<int>(rows_.size()) < RowsNeeded()) {
    Object& row = content_->AddChild("Row" + std::to_string(rows_.size()));
    build_(row);
    row.Transform().StretchWidth(0, 0, rowHeight_);
    Object* rowPointer = &row;
    row.AddComponent<Button>().OnClick([this, rowPointer] {
      // Looked up at the tap, because the row may show another item than when it was built.
      const int index = IndexOf(*rowPointer);
      if (tap_ && index >= 0) tap_(index);
    });
    rows_.push_back(&row);
    shown_.push_back(-1);
  }
  scroll_->SetOffset(scroll_->Offset());  // a shorter list may have scrolled past its end
  Arrange(true);
}

void VirtualList::Refresh() { Arrange(true); }

int VirtualList::IndexOf(const Object& row) const {
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i] == &row) return shown_[i];
  return -1;
}

int VirtualList::LastShownIndex() const {
  if (!scroll_ || count_ == 0) return 0;
  const float bottom = scroll_->Offset() + GetObject().WorldRect().h;
  return std::clamp(static_cast<int>(bottom / rowHeight_), 0, count_ - 1);
}

void VirtualList::Arrange(bool rebindAll) {
  if (!scroll_ || rows_.empty()) return;
  const int first = std::clamp(static_cast<int>(scroll_->Offset() / rowHeight_), 0, std::max(0, count_ - 1));
  for (size_t slot = 0; slot < rows_.size(); ++slot) {
    // Each row keeps the items congruent to its slot, so scrolling rebinds only the rows that
    // went out of sight.
    const int n = static_cast<int>(rows_.size());
    // The double remainder keeps the result positive. With 14 rows and first = 15, slot 1 gets 15
    // and slot 0 gets 15 + 13 = 28.
    int index = first + ((static_cast<int>(slot) - first) % n + n) % n;
    const bool visible = index < count_;
    rows_[slot]->SetActive(visible);
    if (!visible) {
      shown_[slot] = -1;
      continue;
    }
    if (!rebindAll && shown_[slot] == index) continue;
    shown_[slot] = index;
    rows_[slot]->Transform().SetAnchoredY(rowHeight_ * static_cast<float>(index));
    bind_(*rows_[slot], index);
  }
}

}  // namespace platform
