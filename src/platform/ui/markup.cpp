/*
 * Splits marked-up text into runs of one colour and weight. ParseMarkup scans byte by byte, asks
 * TagAt about each '<', and keeps the current style in a colour stack and a bold count. A '<' that
 * starts no known tag is copied as text, and StripMarkup joins the runs of the same parse, so both
 * agree on what counts as a tag.
 */
#include "platform/ui/markup.h"

#include <cstdlib>
#include <optional>
#include <utility>

namespace platform {
namespace {

// Names match exactly, in lower case. An unknown one gives nullopt, which makes TagAt leave the
// whole tag as text.
std::optional<Color> NamedColor(std::string_view name) {
  static const std::pair<std::string_view, uint32_t> kNames[] = {
      {"black", 0x000000}, {"white", 0xFFFFFF}, {"red", 0xFF0000},    {"green", 0x008000},
      {"blue", 0x0000FF},  {"yellow", 0xFFFF00}, {"orange", 0xFFA500}, {"grey", 0x808080},
      {"gray", 0x808080},  {"cyan", 0x00FFFF},   {"magenta", 0xFF00FF}};
  for (auto [n, rgb] : kNames)
    if (n == name) return Color::Hex(rgb);
  if (name.size() == 7 && name[0] == '#') {
    char* end = nullptr;
    // strtoul needs a terminated string, which a view does not promise. The end check then refuses
    // a value such as #12zz56, where parsing stops at the first z.
    std::string hex(name.substr(1));
    unsigned long rgb = std::strtoul(hex.c_str(), &end, 16);
    if (end && *end == '\0') return Color::Hex(uint32_t(rgb));
  }
  return std::nullopt;
}

struct Tag {
  enum Kind { OpenColor, CloseColor, OpenBold, CloseBold } kind;
  Color color{};
  size_t length;
};

// Looks only at the start of `s`. For "<color=red>" the '>' is at index 10, so the name is the 3
// bytes from index 7 and the length is 11. The name may stand in double quotes.
std::optional<Tag> TagAt(std::string_view s) {
  if (s.starts_with("<b>")) return Tag{Tag::OpenBold, {}, 3};
  if (s.starts_with("</b>")) return Tag{Tag::CloseBold, {}, 4};
  if (s.starts_with("</color>")) return Tag{Tag::CloseColor, {}, 8};
  if (s.starts_with("<color=")) {
    size_t end = s.find('>');
    if (end == std::string_view::npos) return std::nullopt;
    auto name = s.substr(7, end - 7);
    if (!name.empty() && name.front() == '"' && name.back() == '"' && name.size() >= 2)
      name = name.substr(1, name.size() - 2);
    if (auto color = NamedColor(name)) return Tag{Tag::OpenColor, *color, end + 1};
  }
  return std::nullopt;
}

}  // namespace

std::vector<TextRun> ParseMarkup(std::string_view text, Color baseColor, bool baseBold) {
  std::vector<TextRun> runs;
  std::vector<Color> colors{baseColor};
  int bold = baseBold ? 1 : 0;
  std::string current;
  // Must run before a tag changes the style, since the collected text belongs to the style in
  // force until then. Empty text makes no run, so "<b></b>" yields nothing.
  auto flush = [&] {
    if (current.empty()) return;
    runs.push_back({std::move(current), colors.back(), bold > 0});
    current.clear();
  };
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      if (auto tag = TagAt(text.substr(i))) {
        flush();
        switch (tag->kind) {
          case Tag::OpenColor: colors.push_back(tag->color); break;
          // The base colour at the bottom is never popped, so back() stays valid; a surplus
          // closing tag is dropped from the text without effect.
          case Tag::CloseColor: if (colors.size() > 1) colors.pop_back(); break;
          case Tag::OpenBold: ++bold; break;
          // Bold is counted so that nested tags close one at a time, and the count does not fall
          // below the label's own weight.
          case Tag::CloseBold: if (bold > (baseBold ? 1 : 0)) --bold; break;
        }
        i += tag->length;
        continue;
      }
    }
    current += text[i++];
  }
  flush();
  return runs;
}

std::string StripMarkup(std::string_view text) {
  std::string out;
  for (const auto& run : ParseMarkup(text, {}, false)) out += run.text;
  return out;
}

}  // namespace platform
