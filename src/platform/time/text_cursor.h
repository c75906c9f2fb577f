#pragma once
// A reading position in a date text, shared by the pattern reader and the general parser.
#include <optional>
#include <string_view>

namespace platform {

class TextCursor {
 public:
  explicit TextCursor(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ == text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  bool PeekDigit() const { return Peek() >= '0' && Peek() <= '9'; }
  bool Take(char c) {
    if (AtEnd() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  bool TakeText(std::string_view literal) {
    if (text_.substr(pos_, literal.size()) != literal) return false;
    pos_ += literal.size();
    return true;
  }
  // Skips blanks and says whether there were any.
  bool SkipBlanks() {
    size_t start = pos_;
    while (Take(' ')) {
    }
    return pos_ > start;
  }
  // Reads minDigits..maxDigits decimal digits, as many as there are; `digits` gets the count.
  std::optional<int> Number(int minDigits, int maxDigits, int* digits = nullptr) {
    int value = 0, count = 0;
    while (count < maxDigits && PeekDigit()) {
      value = value * 10 + (text_[pos_++] - '0');
      ++count;
    }
    if (digits) *digits = count;
    if (count < minDigits) return std::nullopt;
    return value;
  }
  // A run of ASCII letters.
  std::string_view Word() {
    size_t start = pos_;
    while (!AtEnd() && Peek() >= 'a' && Peek() <= 'z') ++pos_;
    return text_.substr(start, pos_ - start);
  }
  size_t Position() const { return pos_; }
  void Rewind(size_t position) { pos_ = position; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace platform
