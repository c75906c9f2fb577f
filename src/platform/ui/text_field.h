#pragma once
// A single-line text field: UTF-8 editing with a caret, integer or text content, password
// masking, a placeholder, change and end-of-edit notifications.
//
//   auto& field = obj.AddComponent<TextField>(textLabel, placeholderLabel);
//   field.SetContentType(TextField::Content::Integer);
//   field.OnValueChanged([](const std::string& text) { ... });   // after every edit
//   field.OnEndEdit([](const std::string& text) { ... });        // focus lost or Enter
// A tap focuses it (the system's text input starts, with the on-screen keyboard where there
// is one); a tap elsewhere ends the edit. Integer content takes digits and one leading '-', and
// a number is selected whole when the field takes the focus, so typing replaces it.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/input_router.h"

namespace platform {

class Label;

class TextField : public Component, public TapTarget, public PointerHandler, public KeyboardHandler {
 public:
  enum class Content { Standard, Integer, Email, Password };

  TextField(Label* textLabel, Label* placeholder);

  const std::string& Text() const { return text_; }
  // Replaces the text and raises the change notification when it differs.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  Content ContentType() const { return content_; }
  void SetContentType(Content content);
  void SetCharacterLimit(int limit) { characterLimit_ = limit; }
  void OnValueChanged(std::function<void(const std::string&)> handler) { changed_.push_back(std::move(handler)); }
  void OnEndEdit(std::function<void(const std::string&)> handler) { endEdit_.push_back(std::move(handler)); }
  // Enter moves the focus to the next field and, on the last one, runs `onLast` (a form's
  // submit); without it Enter only ends the edit.
  void SetEnterMovesOn(std::function<void()> onLast) { enterOnLast_ = std::move(onLast); }

  bool Interactable() const override { return interactable_; }
  void SetInteractable(bool interactable);
  bool IsFocused() const { return focused_; }
  bool AllSelected() const { return allSelected_ && !text_.empty(); }
  void Focus();
  void EndEdit();
  // Byte offset of the caret in Text().
  size_t Caret() const { return caret_; }
  // The text as drawn (masked for passwords).
  std::string DisplayText() const;
  Label* TextLabel() const { return textLabel_; }
  Label* PlaceholderLabel() const { return placeholder_; }

  bool CatchesTaps() const override { return true; }
  void OnPointerUp(bool inside) override;
  void OnTextInput(const std::string& utf8) override;
  void OnKey(Key key) override;
  void OnFocusLost() override;
  bool CanTakeFocus() const override { return interactable_; }
  void TakeFocus() override { Focus(); }
  void Awake() override { Refresh(); }
  void OnDestroy() override;
  const char* TypeName() const override { return "TextField"; }

 private:
  bool Accepts(const std::string& candidate) const;
  void Edit(std::string text, size_t caret);
  void Refresh();
  void NotifyChanged();

  Label* textLabel_;
  Label* placeholder_;
  std::string text_;
  size_t caret_ = 0;
  Content content_ = Content::Standard;
  int characterLimit_ = 0;
  bool interactable_ = true;
  bool focused_ = false;
  std::function<void()> enterOnLast_;
  bool allSelected_ = false;
  std::vector<std::function<void(const std::string&)>> changed_, endEdit_;
};

// Byte length of the UTF-8 sequence that starts with `lead`.
size_t Utf8SequenceLength(unsigned char lead);
size_t Utf8Length(const std::string& text);

}  // namespace platform
