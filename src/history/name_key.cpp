/*
 * Folds a name into its comparison key in one pass over the bytes. ASCII is lowercased, and a
 * two-byte sequence is decoded and looked up in one of two tables of base letters. Where no letter
 * is found the lookup gives '\0', and the byte is copied unchanged.
 */
#include "history/name_key.h"

#include <cctype>

namespace Vessora::Tallykeep::V2 {
namespace {

// Base letters of U+00C0..U+00FF ('\0' for the few that are not letters with a base).
constexpr char kLatin1[] = "aaaaaaaceeeeiiii" "dnooooo\0ouuuuyts" "aaaaaaaceeeeiiii" "dnooooo\0ouuuuyty";
// Base letters of U+0100..U+017F.
constexpr char kExtendedA[] =
    "aaaaaaccccccccdd" "ddeeeeeeeeeegggg" "gggghhhhiiiiiiii" "iijjjjkkklllllll"
    "lllnnnnnnnnnoooo" "oooorrrrrrssssss" "ssttttttuuuuuuuu" "uuuuwwyyyzzzzzzs";

// The code point of a two-byte UTF-8 sequence at `text[i]`, or 0.
unsigned TwoByteCodePoint(std::string_view text, size_t i) {
  unsigned char lead = static_cast<unsigned char>(text[i]);
  if ((lead & 0xE0) != 0xC0 || i + 1 >= text.size()) return 0;
  unsigned char next = static_cast<unsigned char>(text[i + 1]);
  if ((next & 0xC0) != 0x80) return 0;
  // "É" is C3 89: 0x03 << 6 | 0x09 gives 0xC9, entry 9 of kLatin1, an 'e'.
  return ((lead & 0x1Fu) << 6) | (next & 0x3Fu);
}

char BaseLetter(unsigned codePoint) {
  if (codePoint >= 0xC0 && codePoint <= 0xFF) return kLatin1[codePoint - 0xC0];
  if (codePoint >= 0x100 && codePoint <= 0x17F) return kExtendedA[codePoint - 0x100];
  return '\0';
}

}  // namespace

std::string NameKey(std::string_view name) {
  std::string key;
  bool pendingBlank = false;
  for (size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      // A blank is only noted here and written before the next character, so blanks at either end
      // leave nothing.
      pendingBlank = !key.empty();
      continue;
    }
    if (pendingBlank) key += ' ';
    pendingBlank = false;
    if (c < 0x80) {
      key += static_cast<char>(std::tolower(c));
      continue;
    }
    if (char base = BaseLetter(TwoByteCodePoint(name, i))) {
      key += base;
      // Skips the second byte of the pair, already used for the letter.
      ++i;
      continue;
    }
    key += static_cast<char>(c);
  }
  return key;
}

}  // namespace Vessora::Tallykeep::V2
