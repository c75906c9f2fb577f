/*
 * Lays pages side by side in a container and slides that container to show one of them. Dragging
 * moves the container directly; the release picks a page through GoToPage, which only sets the
 * target, and Update then eases the container towards it frame by frame. All of them work on
 * current_, which does not change while a drag is under way.
 */
#include "platform/ui/paged_scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/engine.h"
#include "platform/ui/image.h"

namespace platform {

Object* PagedScrollView::Pages() const {
  auto& children = GetObject().Children();
  return children.empty() ? nullptr : children.front().get();
}

int PagedScrollView::PageCount() const {
  auto* pages = Pages();
  return pages ? int(pages->Children().size()) : 0;
}

Object& PagedScrollView::AddPage(const Template& page) {
  Object* pages = Pages();
  if (!pages) pages = &GetObject().AddChild("Pages");
  // Taken before the page is instantiated, so it is the new page's own index: with a width of 720
  // the third page has index 2 and sits at 1440.
  int index = PageCount();
  Object& instance = GetEngine().Instantiate(page, *pages, "Page" + std::to_string(index));
  // The resolved rectangle may still be empty before a layout pass, in which case the object's own
  // size stands in.
  float width = GetObject().WorldRect().w > 0 ? GetObject().WorldRect().w : GetObject().Transform().SizeDelta().x;
  instance.Transform().SetAnchors({0, 0}, {0, 1});
  instance.Transform().SetPivot({0, 0.5f});
  instance.Transform().SetSizeDelta({width, 0});
  instance.Transform().SetAnchoredPosition({width * index, 0});
  MarkCurrent();
  return instance;
}

void PagedScrollView::GoToPage(int page) {
  // The inner max keeps the upper bound at 0 when there are no pages, as std::clamp requires
  // bounds in order.
  current_ = std::clamp(page, 0, std::max(0, PageCount() - 1));
  MarkCurrent();
}

void PagedScrollView::OnDragBegin() {
  dragging_ = true;
  if (auto* pages = Pages()) dragStartX_ = pages->Transform().AnchoredPosition().x;
}

void PagedScrollView::OnDrag(Vec2 delta) {
  if (auto* pages = Pages()) pages->Transform().SetAnchoredX(pages->Transform().AnchoredPosition().x + delta.x);
}

void PagedScrollView::OnDragEnd() {
  dragging_ = false;
  auto* pages = Pages();
  float width = GetObject().WorldRect().w;
  if (!pages || width <= 0) return;
  float moved = pages->Transform().AnchoredPosition().x - dragStartX_;
  int target = current_;
  // Moving left goes forward. In a 400 wide viewport the drag must pass 60 units, and however long
  // it is, it turns one page at most; a shorter one glides back.
  if (moved < -width * 0.15f) target = current_ + 1;
  if (moved > width * 0.15f) target = current_ - 1;
  GoToPage(target);
}

void PagedScrollView::Update(float dt) {
  // Repeated each frame because markers may be added to the container after the page they stand
  // for.
  MarkCurrent();
  auto* pages = Pages();
  if (!pages || dragging_) return;
  float target = -current_ * GetObject().WorldRect().w;
  float x = pages->Transform().AnchoredPosition().x;
  if (std::fabs(target - x) < 0.5f) {
    if (x != target) pages->Transform().SetAnchoredX(target);
    return;
  }
  // Covers a share of the remaining distance: at 60 frames a second dt * 12 is 0.2, so 400 units
  // to go become 320. The cap at 1 keeps a long frame from overshooting.
  pages->Transform().SetAnchoredX(x + (target - x) * std::min(1.0f, dt * 12));
}

void PagedScrollView::MarkCurrent() {
  if (!pagination_) return;
  auto& markers = pagination_->Children();
  for (size_t i = 0; i < markers.size(); ++i)
    if (auto* image = markers[i]->GetComponent<Image>()) image->SetAlpha(int(i) == current_ ? 1.0f : 0.35f);
}

}  // namespace platform
