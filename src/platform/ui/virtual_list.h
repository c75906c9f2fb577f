#pragma once
// A long list in a scroll view that builds only the rows in sight: a few row objects are
// made once and, as the list scrolls, moved and bound to the items they now show.
//
//   auto& list = viewport.AddComponent<VirtualList>(150, [](Object& row) { ... build ... },
//                                                   [](Object& row, int index) { ... fill ... });
//   list.SetCount(store.Count());            // the content grows to count * rowHeight
//   list.OnTap([](int index) { ... });       // a tap on a row
//
// Sits on the viewport object beside its ScrollView (added first, with an empty "Content"
// child). Rows are bound in Update (and at once by SetCount and Refresh), only when the item
// a row shows changes, so a steady frame binds nothing. Taps follow the row's item.
#include <functional>
#include <vector>

#include "platform/scene/component.h"

namespace platform {

class ScrollView;

class VirtualList : public Component {
 public:
  using Build = std::function<void(Object& row)>;
  using Bind = std::function<void(Object& row, int index)>;

  VirtualList(float rowHeight, Build build, Bind bind)
      : rowHeight_(rowHeight), build_(std::move(build)), bind_(std::move(bind)) {}

  void SetCount(int count);
  int Count() const { return count_; }
  // Binds every row in sight again (the items changed in place).
  void Refresh();
  void OnTap(std::function<void(int index)> tap) { tap_ = std::move(tap); }
  // The item a row object shows, -1 for none (tests, the driver).
  int IndexOf(const Object& row) const;
  // The last item the viewport shows; 0 when the list is empty (a list asking for more items
  // as it nears its end).
  int LastShownIndex() const;

  void Awake() override;
  void Update(float dt) override { Arrange(false); }
  const char* TypeName() const override { return "VirtualList"; }

 private:
  void Arrange(bool rebindAll);
  int RowsNeeded() const;

  float rowHeight_;
  Build build_;
  Bind bind_;
  std::function<void(int)> tap_;
  ScrollView* scroll_ = nullptr;
  Object* content_ = nullptr;
  int count_ = 0;
  std::vector<Object*> rows_;
  std::vector<int> shown_;
};

}  // namespace platform
