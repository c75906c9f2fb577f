#pragma once
// Tap routing. A tap goes to the topmost element under the pointer that catches taps (an
// image or control that says so), skipping elements inside a panel group that does not block
// input. It is delivered only if every panel group above that element accepts input;
// otherwise it is swallowed there, so a dialog that blocks input keeps taps from the screen
// beneath even while it does not yet accept them. The nearest pointer handler at or above the
// element receives press, held (once per frame), release and cancel reports; moving the
// pointer far enough while pressed hands the gesture to the nearest drag handler (a scroll
// view) and cancels the press. Coordinates are design units.
#include <memory>
#include <string>

#include "platform/core/geometry.h"

namespace platform {

class Engine;
class Object;
class Component;

// Implemented by components that take part in hit testing.
class TapTarget {
 public:
  virtual ~TapTarget() = default;
  virtual bool CatchesTaps() const = 0;
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual bool Interactable() const { return true; }
  virtual void OnPointerDown() {}
  virtual void OnPointerHeld() {}
  // `inside`: released over the handler's own rectangle.
  virtual void OnPointerUp(bool inside) {}
  virtual void OnPointerCancel() {}
};

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDragBegin() {}
  virtual void OnDrag(Vec2 delta) {}
  virtual void OnDragEnd() {}
  virtual void OnWheel(float delta) {}
};

// Keyboard focus, held by a text field while it is edited.
class KeyboardHandler {
 public:
  virtual ~KeyboardHandler() = default;
  virtual void OnTextInput(const std::string& utf8) {}
  // Tab and BackTab (Shift+Tab) move the focus; Escape is also the phone's back key.
  enum class Key { Backspace, Delete, Left, Right, Home, End, Enter, Escape, Tab, BackTab };
  virtual void OnKey(Key key) {}
  virtual void OnFocusLost() {}
  // Whether Tab and Enter may move the focus here now, and taking it.
  virtual bool CanTakeFocus() const { return false; }
  virtual void TakeFocus() {}
};

// Asked, topmost first (the last in hierarchy order first), when Escape or the phone's back key
// reaches no focused field: an open dialog closes, a screen goes back one step. True when it
// handled the key, which then goes no further.
class BackHandler {
 public:
  virtual ~BackHandler() = default;
  virtual bool OnBack() = 0;
};

class InputRouter {
 public:
  explicit InputRouter(Engine& engine) : engine_(engine) {}

  void PointerDown(Vec2 p);
  void PointerMove(Vec2 p);
  void PointerUp(Vec2 p);
  void Wheel(Vec2 p, float delta);
  void TextInput(const std::string& utf8);
  void Key(KeyboardHandler::Key key);

  // Called once per frame by the engine: held reports.
  void Tick();

  // The object a tap at `p` would reach (null when swallowed or nothing catches it).
  Object* HitTest(Vec2 p) const;
  void SetFocus(Component* keyboardComponent);
  Component* Focused() const;
  // Moves the focus to the next (or the previous) keyboard handler that takes it, in hierarchy
  // order, skipping those in panel groups that do not accept input; `wrap` goes round from the
  // last to the first. False, with the focus as it was, when there is none that way.
  bool MoveFocus(bool forward, bool wrap);
  bool PointerIsDown() const { return down_; }

 private:
  Object* TopmostCatcher(Vec2 p, bool& delivered) const;
  void Back();

  Engine& engine_;
  bool down_ = false;
  bool dragging_ = false;
  Vec2 downAt_{};
  Vec2 last_{};
  std::weak_ptr<Component> pressed_;
  std::weak_ptr<Component> drag_;
  std::weak_ptr<Component> focus_;
};

}  // namespace platform
