#pragma once
// A horizontally paged scroll view that snaps to whole pages, with page markers.
//
//   auto& pages = viewport.AddComponent<PagedScrollView>(&markersContainer);
//   Object& page = pages.AddPage(pageTemplate);        // last page, one viewport wide
//   Object& marker = engine.Instantiate(markerTemplate, *pages.Pagination());
// A drag moves the pages; on release they glide to the nearest page (or the next one when the
// drag was long enough). The marker at the current page's position is shown full, the others
// faded. The viewport's first child is the container of the pages.
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/ui/input_router.h"

namespace platform {

class PagedScrollView : public Component, public TapTarget, public DragHandler {
 public:
  explicit PagedScrollView(Object* pagination) : pagination_(pagination) {}

  Object& AddPage(const Template& page);
  int PageCount() const;
  int CurrentPage() const { return current_; }
  void GoToPage(int page);
  Object* Pagination() const { return pagination_; }

  bool CatchesTaps() const override { return true; }
  void OnDragBegin() override;
  void OnDrag(Vec2 delta) override;
  void OnDragEnd() override;
  void Update(float dt) override;
  const char* TypeName() const override { return "PagedScrollView"; }

 private:
  Object* Pages() const;
  void MarkCurrent();
  Object* pagination_;
  int current_ = 0;
  float dragStartX_ = 0;
  bool dragging_ = false;
};

}  // namespace platform
