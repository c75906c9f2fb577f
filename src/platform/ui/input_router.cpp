/*
 * Routes pointer, wheel, text and key input to components of the scene tree. A press looks up the
 * topmost element under the point, then the nearest press and drag handlers among it and its
 * ancestors; later moves, releases and ticks go to those remembered handlers, wherever the pointer
 * is. The press, the drag and the focus are held as weak references, locked for each call, so a
 * component destroyed in between is simply skipped. Text and most keys follow the focus instead of
 * the pointer.
 */
#include "platform/ui/input_router.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/scene/engine.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/scroll_view.h"

namespace platform {
namespace {

// In the units of the pointer positions; a shorter movement leaves the press a possible click.
constexpr float kDragThreshold = 14;

template <class T>
T* FirstOf(const Object& object) {
  for (const auto& c : object.Components())
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

bool CatchesTaps(const Object& object) {
  for (const auto& c : object.Components())
    if (auto* t = dynamic_cast<const TapTarget*>(c.get()); t && t->CatchesTaps()) return true;
  return false;
}

// A point outside a scroll view's viewport cannot reach its content.
bool InsideClips(const Object& object, Vec2 p) {
  // Starts at the parent, so a scroll view's own rectangle does not clip the view itself.
  for (const Object* o = object.Parent(); o; o = o->Parent())
    if (FirstOf<ScrollView>(*o) && !o->WorldRect().Contains(p)) return false;
  return true;
}

// The handler nearest to `object` (itself first), walking up the tree.
template <class T>
Component* NearestHandler(Object* object) {
  // Returns the component rather than the interface, because callers need its Weak and its
  // identity for Guard and for comparing with the focus.
  for (Object* o = object; o; o = o->Parent())
    for (const auto& c : o->Components())
      if (dynamic_cast<T*>(c.get())) return c.get();
  return nullptr;
}

}  // namespace

// Finds the topmost element that stops a tap at p; `delivered` tells whether its panel groups let
// it react. The two answers differ for a disabled panel, which covers what lies below without
// responding.
Object* InputRouter::TopmostCatcher(Vec2 p, bool& delivered) const {
  // Walk in reverse drawing order: the last drawn is on top.
  Object* hit = nullptr;
  std::function<bool(Object&)> visit = [&](Object& o) -> bool {
    // Skips the whole subtree, not just this element.
    if (!o.ActiveSelf() || o.IsDestroyed()) return false;
    auto& children = o.Children();
    // Children are drawn over their parent, so they are tried first, the last one foremost.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if (visit(**it)) return true;
    if (!CatchesTaps(o) || !o.WorldRect().Contains(p) || !InsideClips(o, p)) return false;
    // Groups combine up the tree: a single one that does not block lets the tap through, and a
    // single one that refuses input leaves the element covering but inert.
    bool blocked = true, accepts = true;
    for (const Object* a = &o; a; a = a->Parent())
      if (auto* group = FirstOf<PanelGroup>(*a)) {
        blocked = blocked && group->BlocksInput();
        accepts = accepts && group->AcceptsInput();
      }
    if (!blocked) return false;  // taps pass through this element
    hit = &o;
    delivered = accepts;
    return true;
  };
  auto roots = engine_.Roots();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it)
    if (visit(**it)) break;
  return hit;
}

Object* InputRouter::HitTest(Vec2 p) const {
  bool delivered = false;
  Object* hit = TopmostCatcher(p, delivered);
  // A refusing element yields null instead of the one beneath it, so taps do not leak through a
  // disabled panel.
  return delivered ? hit : nullptr;
}

void InputRouter::PointerDown(Vec2 p) {
  down_ = true;
  dragging_ = false;
  downAt_ = last_ = p;
  pressed_.reset();
  drag_.reset();
  Object* hit = HitTest(p);
  auto* focused = dynamic_cast<KeyboardHandler*>(Focused());
  // Pressing anything outside the focused field ends its edit, and does so before the press
  // handler runs.
  if (focused && (!hit || NearestHandler<KeyboardHandler>(hit) != Focused())) SetFocus(nullptr);
  if (!hit) return;
  if (auto* handler = NearestHandler<PointerHandler>(hit)) {
    auto* pointer = dynamic_cast<PointerHandler*>(handler);
    if (pointer->Interactable()) {
      pressed_ = handler->Weak();
      engine_.Guard("press", handler, [pointer] { pointer->OnPointerDown(); });
    }
  }
  // Found independently of the press, so a button inside a scroll view can be pressed and still
  // become the start of a drag.
  if (auto* drag = NearestHandler<DragHandler>(hit)) drag_ = drag->Weak();
}

void InputRouter::PointerMove(Vec2 p) {
  if (!down_) return;
  Vec2 delta{p.x - last_.x, p.y - last_.y};
  last_ = p;
  auto drag = drag_.lock();
  if (!drag) return;
  auto* handler = dynamic_cast<DragHandler*>(drag.get());
  if (!dragging_) {
    if (std::hypot(p.x - downAt_.x, p.y - downAt_.y) < kDragThreshold) return;
    dragging_ = true;
    // Once a drag begins the press is cancelled and forgotten, so releasing over the button does
    // not click it.
    if (auto pressed = pressed_.lock()) {
      pressed_.reset();
      auto* pointer = dynamic_cast<PointerHandler*>(pressed.get());
      engine_.Guard("cancel", pressed.get(), [pointer] { pointer->OnPointerCancel(); });
    }
    engine_.Guard("drag", drag.get(), [handler] { handler->OnDragBegin(); });
    // The first report covers the whole way from the press, so the threshold distance is not lost:
    // down at 100, moves to 108 and then 116, give one drag of 16.
    delta = {p.x - downAt_.x, p.y - downAt_.y};
  }
  engine_.Guard("drag", drag.get(), [handler, delta] { handler->OnDrag(delta); });
}

void InputRouter::PointerUp(Vec2 p) {
  if (!down_) return;
  down_ = false;
  if (dragging_) {
    dragging_ = false;
    if (auto drag = drag_.lock()) {
      auto* handler = dynamic_cast<DragHandler*>(drag.get());
      engine_.Guard("drag", drag.get(), [handler] { handler->OnDragEnd(); });
    }
  }
  drag_.reset();
  auto pressed = pressed_.lock();
  // Forgotten before the handler runs, so a Tick during or after it reports no further hold.
  pressed_.reset();
  if (!pressed) return;
  auto* pointer = dynamic_cast<PointerHandler*>(pressed.get());
  bool inside = pressed->GetObject().WorldRect().Contains(p) && !pressed->GetObject().IsDestroyed();
  engine_.Guard("release", pressed.get(), [pointer, inside] { pointer->OnPointerUp(inside); });
}

void InputRouter::Wheel(Vec2 p, float delta) {
  Object* hit = HitTest(p);
  if (!hit) return;
  if (auto* drag = NearestHandler<DragHandler>(hit)) {
    auto* handler = dynamic_cast<DragHandler*>(drag);
    engine_.Guard("wheel", drag, [handler, delta] { handler->OnWheel(delta); });
  }
}

void InputRouter::Tick() {
  auto pressed = pressed_.lock();
  if (!pressed) return;
  if (!pressed->IsActiveAndEnabled()) {
    pressed_.reset();
    return;
  }
  auto* pointer = dynamic_cast<PointerHandler*>(pressed.get());
  engine_.Guard("held", pressed.get(), [pointer] { pointer->OnPointerHeld(); });
}

void InputRouter::SetFocus(Component* keyboardComponent) {
  std::shared_ptr<Component> previous = focus_.lock();
  // The focus moves before the old field is told, so Focused() already gives the new one inside
  // OnFocusLost.
  focus_ = keyboardComponent ? keyboardComponent->Weak() : std::weak_ptr<Component>();
  // One field edits at a time: the one that had the focus ends its edit.
  if (previous && previous.get() != keyboardComponent)
    if (auto* keyboard = dynamic_cast<KeyboardHandler*>(previous.get()))
      engine_.Guard("focus lost", previous.get(), [keyboard] { keyboard->OnFocusLost(); });
}

Component* InputRouter::Focused() const { return focus_.lock().get(); }

void InputRouter::TextInput(const std::string& utf8) {
  auto focus = focus_.lock();
  if (!focus) return;
  auto* keyboard = dynamic_cast<KeyboardHandler*>(focus.get());
  engine_.Guard("text input", focus.get(), [keyboard, &utf8] { keyboard->OnTextInput(utf8); });
}

namespace {

bool AcceptsInput(const Object& object) {
  for (const Object* a = &object; a; a = a->Parent())
    if (auto* group = FirstOf<PanelGroup>(*a); group && !group->AcceptsInput()) return false;
  return true;
}

// Every active component of the screen and the kept roots, in hierarchy order.
std::vector<Component*> ActiveComponents(Engine& engine) {
  std::vector<Component*> all;
  for (auto* root : engine.Roots())
    for (auto* c : root->GetComponentsInChildren<Component>())
      if (c->IsActiveAndEnabled()) all.push_back(c);
  return all;
}

}  // namespace

// Gives the focus to the next field in hierarchy order, or the previous one when `forward` is
// false; returns false when there is no other candidate.
bool InputRouter::MoveFocus(bool forward, bool wrap) {
  std::vector<Component*> fields;
  for (Component* c : ActiveComponents(engine_))
    if (auto* field = dynamic_cast<KeyboardHandler*>(c); field && field->CanTakeFocus() && AcceptsInput(c->GetObject()))
      fields.push_back(c);
  if (!forward) std::reverse(fields.begin(), fields.end());
  auto current = std::find(fields.begin(), fields.end(), Focused());
  // Candidates are the fields after the current one, then with wrap those before it: with A, B, C
  // and the focus on B, C then A. Without a focused field the list starts at A.
  std::vector<Component*> order(current == fields.end() ? fields.begin() : current + 1, fields.end());
  if (wrap) order.insert(order.end(), fields.begin(), current == fields.end() ? fields.begin() : current);
  if (order.empty()) return false;
  dynamic_cast<KeyboardHandler*>(order.front())->TakeFocus();
  return true;
}

void InputRouter::Back() {
  std::vector<Component*> all = ActiveComponents(engine_);
  // Later components in the hierarchy are asked first, and one that returns false passes the
  // request on to the next.
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if (auto* handler = dynamic_cast<BackHandler*>(*it)) {
      bool handled = false;
      engine_.Guard("back", *it, [handler, &handled] { handled = handler->OnBack(); });
      if (handled) return;
    }
}

void InputRouter::Key(KeyboardHandler::Key key) {
  using K = KeyboardHandler::Key;
  // Tab keys move the focus even when no field has it, and never reach OnKey.
  if (key == K::Tab || key == K::BackTab) {
    MoveFocus(key == K::Tab, true);
    return;
  }
  auto focus = focus_.lock();
  if (!focus) {
    // Escape means back only while nothing has the focus; a focused field receives it as a key.
    if (key == K::Escape) Back();
    return;
  }
  auto* keyboard = dynamic_cast<KeyboardHandler*>(focus.get());
  engine_.Guard("key", focus.get(), [keyboard, key] { keyboard->OnKey(key); });
}

}  // namespace platform
