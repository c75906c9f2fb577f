/*
 * Reads files by relative name below one process-wide root folder and checks text for valid UTF-8.
 * A name passes through Locate, which vets it before joining it to the root, and then reaches the
 * disk; ReadText adds the encoding check on top of ReadBytes. Until SetRoot runs the root is
 * empty, so names resolve against the working directory.
 */
#include "platform/data/assets.h"

#include "platform/core/log.h"
#include "platform/data/files.h"

namespace platform {
namespace {

std::filesystem::path& CurrentRoot() {
  static std::filesystem::path root;
  return root;
}

bool StaysInsideRoot(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos) return false;
  std::filesystem::path path(name);
  // Joining an absolute path to the root would replace the root, so such a name has to be refused
  // before Locate joins it.
  if (path.is_absolute() || path.has_root_path()) return false;
  for (const auto& part : path) {
    // Parts are compared whole: "a/..b" passes, while "a/../b" is refused although it would stay
    // inside.
    if (part == "..") return false;
  }
  return true;
}

std::optional<std::filesystem::path> Locate(std::string_view name) {
  if (!StaysInsideRoot(name)) {
    Log::Error("Asset name refused: " + std::string(name));
    return std::nullopt;
  }
  return CurrentRoot() / name;
}

// Length of the UTF-8 sequence led by `lead`, or 0 when `lead` cannot start one.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could lead nothing but overlong forms of ASCII, and 0x80 to 0xBF are
  // continuation bytes, so both ranges end in 0.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

void Assets::SetRoot(const std::filesystem::path& root) { CurrentRoot() = root; }

const std::filesystem::path& Assets::Root() { return CurrentRoot(); }

bool Assets::Exists(std::string_view name) {
  auto path = Locate(name);
  return path && std::filesystem::is_regular_file(*path);
}

std::optional<std::string> Assets::ReadBytes(std::string_view name) {
  auto path = Locate(name);
  return path ? ReadFile(*path) : std::nullopt;
}

std::optional<std::string> Assets::ReadText(std::string_view name) {
  std::optional<std::string> text = ReadBytes(name);
  if (text && !IsValidUtf8(*text)) {
    Log::Error("Asset is not UTF-8 text: " + std::string(name));
    return std::nullopt;
  }
  return text;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = SequenceLength(lead);
    if (length == 0 || i + length > text.size()) return false;
    for (int k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    // The second byte narrows what the lead allows: ED A0 80 would be the surrogate U+D800, F4 90
    // 80 80 would be U+110000.
    if (length > 2) {
      const auto second = static_cast<unsigned char>(text[i + 1]);
      // Overlong forms, UTF-16 surrogates and code points past U+10FFFF.
      if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
          (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F)) {
        return false;
      }
    }
    i += length;
  }
  return true;
}

}  // namespace platform
