/*
 * Edits UTF-8 text at a byte-offset caret and mirrors it into a text label and a placeholder.
 * Typed text and deleting keys go through Edit, which asks Accepts, stores text and caret
 * together, refreshes the labels and then notifies; SetText and SetTextWithoutNotify bypass the
 * checks. Focus and EndEdit bracket a session, and typing or keys outside one are ignored.
 */
#include "platform/ui/text_field.h"

#include <utility>

#include "platform/core/dirty.h"
#include "platform/scene/engine.h"
#include "platform/ui/label.h"

namespace platform {

size_t Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  // A stray continuation byte counts as one character, so loops that step by this length still
  // advance.
  return 1;
}

size_t Utf8Length(const std::string& text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); i += Utf8SequenceLength(text[i])) ++count;
  return count;
}

namespace {

size_t PreviousBoundary(const std::string& text, size_t at) {
  if (at == 0) return 0;
  // Steps back over continuation bytes (10xxxxxx) to the byte that starts the character.
  size_t i = at - 1;
  while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
  return i;
}

size_t NextBoundary(const std::string& text, size_t at) {
  if (at >= text.size()) return text.size();
  // The cap matters when the text ends in the middle of a sequence.
  return std::min(text.size(), at + Utf8SequenceLength(text[at]));
}

}  // namespace

TextField::TextField(Label* textLabel, Label* placeholder) : textLabel_(textLabel), placeholder_(placeholder) {
  if (textLabel_) textLabel_->SetSingleLine(true);
}

void TextField::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  caret_ = text_.size();
  Refresh();
  NotifyChanged();
}

void TextField::SetTextWithoutNotify(std::string text) {
  text_ = std::move(text);
  caret_ = text_.size();
  Refresh();
}

void TextField::SetContentType(Content content) {
  content_ = content;
  Refresh();
}

void TextField::SetInteractable(bool interactable) {
  interactable_ = interactable;
  if (!interactable && focused_) EndEdit();
  MarkDirty();
}

void TextField::Focus() {
  if (focused_ || !interactable_) return;
  focused_ = true;
  allSelected_ = content_ == Content::Integer;
  caret_ = text_.size();
  // What is being typed stays in view when the text is longer than the field.
  if (textLabel_) textLabel_->SetEllipsisAtStart(true);
  GetEngine().Input().SetFocus(this);
  MarkDirty();
}

void TextField::EndEdit() {
  if (!focused_) return;
  // Cleared before the router is told, so an OnFocusLost that arrives from SetFocus finds the edit
  // over and the handlers run once.
  focused_ = false;
  if (textLabel_) textLabel_->SetEllipsisAtStart(false);
  if (GetEngine().Input().Focused() == this) GetEngine().Input().SetFocus(nullptr);
  MarkDirty();
  // Iterates over a copy, because a handler may register another one and so reallocate the vector.
  auto handlers = endEdit_;
  for (auto& h : handlers) h(text_);
}

void TextField::OnFocusLost() { EndEdit(); }

void TextField::OnDestroy() {
  // Gives the focus back without EndEdit, so no end-of-edit handler runs during destruction.
  if (focused_ && GetEngine().Input().Focused() == this) GetEngine().Input().SetFocus(nullptr);
}

void TextField::OnPointerUp(bool inside) {
  if (inside) Focus();
}

bool TextField::Accepts(const std::string& candidate) const {
  // The limit counts characters, not bytes; 0 means no limit.
  if (characterLimit_ > 0 && Utf8Length(candidate) > size_t(characterLimit_)) return false;
  if (content_ != Content::Integer) return true;
  // An empty text and a lone '-' pass, since both occur on the way to a number.
  for (size_t i = 0; i < candidate.size(); ++i) {
    char c = candidate[i];
    if (c == '-' && i == 0) continue;
    if (c < '0' || c > '9') return false;
  }
  return true;
}

void TextField::Edit(std::string text, size_t caret) {
  // A refused edit leaves text and caret as they were, so callers need not undo anything.
  if (!Accepts(text)) return;
  bool changed = text != text_;
  text_ = std::move(text);
  caret_ = caret;
  Refresh();
  if (changed) NotifyChanged();
}

void TextField::OnTextInput(const std::string& utf8) {
  if (!focused_) return;
  if (allSelected_) {
    allSelected_ = false;
    caret_ = 0;
    std::string typed;
    // Filters against what was kept so far, since the old text is going away: "1a2" in an integer
    // field gives "12", stored by one Edit with one notification.
    for (size_t i = 0; i < utf8.size(); i += Utf8SequenceLength(utf8[i]))
      if (Accepts(typed + utf8.substr(i, Utf8SequenceLength(utf8[i])))) typed += utf8.substr(i, Utf8SequenceLength(utf8[i]));
    Edit(std::move(typed), 0);
    caret_ = text_.size();
    return;
  }
  for (size_t i = 0; i < utf8.size();) {
    // Each character is its own Edit, so a refused one is dropped while those after it still go
    // in. The caret advances only with accepted ones.
    size_t n = std::min(Utf8SequenceLength(utf8[i]), utf8.size() - i);
    std::string next = text_;
    next.insert(caret_, utf8, i, n);
    Edit(std::move(next), caret_ + n);
    i += n;
  }
}

void TextField::OnKey(Key key) {
  if (!focused_) return;
  // Each key drops the whole-text selection, but only Backspace and Delete clear the text with it.
  bool replacing = std::exchange(allSelected_, false);
  if (replacing && (key == Key::Backspace || key == Key::Delete)) {
    Edit("", 0);
    return;
  }
  switch (key) {
    case Key::Backspace: {
      if (caret_ == 0) return;
      size_t from = PreviousBoundary(text_, caret_);
      std::string next = text_;
      next.erase(from, caret_ - from);
      Edit(std::move(next), from);
      break;
    }
    case Key::Delete: {
      if (caret_ >= text_.size()) return;
      std::string next = text_;
      next.erase(caret_, NextBoundary(text_, caret_) - caret_);
      Edit(std::move(next), caret_);
      break;
    }
    case Key::Left: caret_ = PreviousBoundary(text_, caret_); MarkDirty(); break;
    case Key::Right: caret_ = NextBoundary(text_, caret_); MarkDirty(); break;
    case Key::Home: caret_ = 0; MarkDirty(); break;
    case Key::End: caret_ = text_.size(); MarkDirty(); break;
    case Key::Enter:
      if (enterOnLast_ && !GetEngine().Input().MoveFocus(true, false)) {
        // The end-of-edit handlers run before onLast, which is called through a copy so that it
        // may replace the stored function.
        EndEdit();
        auto onLast = enterOnLast_;
        onLast();
        return;
      }
      // If the focus has moved on, EndEdit either returns at once or, finding another field
      // focused, leaves that focus alone.
      EndEdit();
      break;
    case Key::Escape: EndEdit(); break;
    case Key::Tab:
    case Key::BackTab: break;  // the router moves the focus
  }
}

std::string TextField::DisplayText() const {
  if (content_ != Content::Password) return text_;
  // One star for each character, not each byte.
  return std::string(Utf8Length(text_), '*');
}

void TextField::Refresh() {
  if (textLabel_) textLabel_->SetText(DisplayText());
  if (placeholder_) placeholder_->GetObject().SetActive(text_.empty());
  MarkDirty();
}

void TextField::NotifyChanged() {
  // Handlers get a reference to the live text, so if one calls SetText, those after it see the
  // newer value.
  auto handlers = changed_;
  for (auto& h : handlers) h(text_);
}

}  // namespace platform
