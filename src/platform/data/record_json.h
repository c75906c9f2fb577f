#pragma once
// Records to JSON and back, driven by one field list per record.
//
//   struct Score {
//     int player = 0;
//     int points = 0;
//     template <class Self, class Visit>
//     static void VisitFields(Self& self, Visit&& visit) {
//       visit("player", self.player);
//       visit("points", self.points);
//     }
//   };
//   platform::ToJsonText(score);            // {"player":0,"points":12}
//   platform::RecordFromJson(json, score);  // false: json does not hold a Score
//
// Contract:
// - Fields are written in the order VisitFields names them, with no whitespace; text is
//   UTF-8 as is (invalid UTF-8 is replaced by U+FFFD rather than failing). Field names are
//   written as they are, so they must need no escape.
// - Field types: int, bool, std::string, std::optional<std::string> (null when empty),
//   std::vector of any of these, std::shared_ptr of a record, and nested records.
// - RecordFromJson is strict: every field must be present with its type (an empty optional
//   reads from null; a shared_ptr never reads from null). Keys it does not know are ignored.
//   On failure `out` is left unchanged.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/data/json_value.h"

namespace platform {
namespace record_detail {

struct AnyField {
  template <class Field>
  void operator()(std::string_view, Field&) const {}
};

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class> inline constexpr bool kUnsupported = false;

}  // namespace record_detail

template <class T>
concept Record = requires(T& record) { T::VisitFields(record, record_detail::AnyField{}); };

template <Record T> nlohmann::ordered_json RecordToJson(const T& record);
template <Record T> bool RecordFromJson(const JsonValue& json, T& out);

namespace record_detail {

template <class T>
nlohmann::ordered_json FieldToJson(const T& value) {
  if constexpr (Record<T>) {
    return RecordToJson(value);
  } else if constexpr (IsOptional<T>::value || IsSharedPtr<T>::value) {
    return value ? FieldToJson(*value) : nlohmann::ordered_json(nullptr);
  } else if constexpr (IsVector<T>::value) {
    auto items = nlohmann::ordered_json::array();
    for (const auto& item : value) items.push_back(FieldToJson(item));
    return items;
  } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
    return nlohmann::ordered_json(value);
  } else {
    static_assert(kUnsupported<T>, "field type has no JSON form");
  }
}

template <class T>
bool FieldFromJson(const JsonValue& json, T& out) {
  if constexpr (Record<T>) {
    return RecordFromJson(json, out);
  } else if constexpr (IsOptional<T>::value) {
    if (json.IsNull()) {
      out.reset();
      return true;
    }
    typename T::value_type value{};
    if (!FieldFromJson(json, value)) return false;
    out = std::move(value);
    return true;
  } else if constexpr (IsSharedPtr<T>::value) {
    auto value = std::make_shared<typename T::element_type>();
    if (!FieldFromJson(json, *value)) return false;
    out = std::move(value);
    return true;
  } else if constexpr (IsVector<T>::value) {
    if (!json.IsArray()) return false;
    T items;
    for (const JsonValue& item : json.Items()) {
      typename T::value_type value{};
      if (!FieldFromJson(item, value)) return false;
      items.push_back(std::move(value));
    }
    out = std::move(items);
    return true;
  } else {
    std::optional<T> value;
    if constexpr (std::is_same_v<T, int>) value = json.AsInt();
    else if constexpr (std::is_same_v<T, bool>) value = json.AsBool();
    else if constexpr (std::is_same_v<T, std::string>) value = json.AsString();
    else static_assert(kUnsupported<T>, "field type has no JSON form");
    if (!value) return false;
    out = std::move(*value);
    return true;
  }
}

}  // namespace record_detail

template <Record T>
nlohmann::ordered_json RecordToJson(const T& record) {
  auto object = nlohmann::ordered_json::object();
  T::VisitFields(record, [&object](std::string_view name, const auto& field) {
    object[std::string(name)] = record_detail::FieldToJson(field);
  });
  return object;
}

template <Record T>
bool RecordFromJson(const JsonValue& json, T& out) {
  if (!json.IsObject()) return false;
  T record{};
  bool complete = true;
  T::VisitFields(record, [&](std::string_view name, auto& field) {
    if (!complete) return;
    auto value = json.Get(name);
    complete = value && record_detail::FieldFromJson(*value, field);
  });
  if (!complete) return false;
  out = std::move(record);
  return true;
}

namespace record_detail {

// Length of the well-formed UTF-8 sequence starting at text[at], 0 when it is not one.
inline std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
  auto byte = [&](std::size_t i) { return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u; };
  auto in = [](unsigned c, unsigned low, unsigned high) { return c >= low && c <= high; };
  const unsigned lead = byte(0);
  if (lead < 0x80) return 1;
  if (in(lead, 0xC2, 0xDF)) return in(byte(1), 0x80, 0xBF) ? 2 : 0;
  if (in(lead, 0xE0, 0xEF)) {
    const unsigned low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    return in(byte(1), low, high) && in(byte(2), 0x80, 0xBF) ? 3 : 0;
  }
  if (in(lead, 0xF0, 0xF4)) {
    const unsigned low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    return in(byte(1), low, high) && in(byte(2), 0x80, 0xBF) && in(byte(3), 0x80, 0xBF) ? 4 : 0;
  }
  return 0;
}

inline bool IsUtf8(std::string_view text) {
  for (std::size_t at = 0, length; at < text.size(); at += length) {
    if ((length = Utf8SequenceLength(text, at)) == 0) return false;
  }
  return true;
}

// The text grows through a cursor into spare room, so small pieces are plain stores instead
// of std::string appends.
class JsonTextWriter {
 public:
  explicit JsonTextWriter(std::size_t expected) : text_(expected, '\0') {}

  // At least `n` writable bytes at the cursor; Advance past what was written.
  char* Room(std::size_t n) {
    if (text_.size() - used_ < n) text_.resize(std::max(2 * text_.size(), used_ + n));
    return text_.data() + used_;
  }
  void Advance(char* end) { used_ = static_cast<std::size_t>(end - text_.data()); }

  void Put(char c) {
    *Room(1) = c;
    ++used_;
  }
  void Put(std::string_view piece) {
    std::memcpy(Room(piece.size()), piece.data(), piece.size());
    used_ += piece.size();
  }
  void PutInt(int value) {
    char* at = Room(11);
    Advance(std::to_chars(at, at + 11, value).ptr);
  }
  // The same bytes as DumpCompact of the string: valid UTF-8 as is, the short escapes, other
  // control characters as lower-case six-character escapes. Invalid UTF-8 is rare enough to
  // leave to nlohmann.
  void PutString(std::string_view text) {
    if (!IsUtf8(text)) return Put(DumpCompact(nlohmann::ordered_json(std::string(text))));
    static constexpr char kHex[] = "0123456789abcdef";
    char* at = Room(6 * text.size() + 2);
    *at++ = '"';
    for (const char byte : text) {
      const unsigned char c = static_cast<unsigned char>(byte);
      if (c >= 0x20 && c != '"' && c != '\\') {
        *at++ = byte;
        continue;
      }
      *at++ = '\\';
      switch (c) {
        case '"': *at++ = '"'; break;
        case '\\': *at++ = '\\'; break;
        case '\b': *at++ = 'b'; break;
        case '\t': *at++ = 't'; break;
        case '\n': *at++ = 'n'; break;
        case '\f': *at++ = 'f'; break;
        case '\r': *at++ = 'r'; break;
        default: at = std::copy_n("u00", 3, at); *at++ = kHex[c >> 4]; *at++ = kHex[c & 0xF];
      }
    }
    *at++ = '"';
    Advance(at);
  }

  std::string Take() && {
    text_.resize(used_);
    return std::move(text_);
  }

 private:
  std::string text_;
  std::size_t used_ = 0;
};

// About the length of the text (exact unless strings need escapes), so that it is written
// into one allocation.
template <class T>
std::size_t EstimatedJsonLength(const T& value) {
  if constexpr (Record<T>) {
    std::size_t length = 2;
    T::VisitFields(value, [&](std::string_view name, const auto& field) { length += name.size() + 4 + EstimatedJsonLength(field); });
    return length;
  } else if constexpr (IsOptional<T>::value || IsSharedPtr<T>::value) {
    return value ? EstimatedJsonLength(*value) : 4;
  } else if constexpr (IsVector<T>::value) {
    std::size_t length = 2 + value.size();
    for (const auto& item : value) length += EstimatedJsonLength(item);
    return length;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return value.size() + 2;
  } else {
    return 11;
  }
}

template <class T>
void WriteJson(JsonTextWriter& out, const T& value);

template <Record T>
void WriteRecordJson(JsonTextWriter& out, const T& record) {
  out.Put('{');
  bool first = true;
  T::VisitFields(record, [&](std::string_view name, const auto& field) {
    if (!first) out.Put(',');
    first = false;
    out.Put('"');
    out.Put(name);
    out.Put("\":");
    WriteJson(out, field);
  });
  out.Put('}');
}

template <class T>
void WriteJson(JsonTextWriter& out, const T& value) {
  if constexpr (Record<T>) {
    WriteRecordJson(out, value);
  } else if constexpr (IsOptional<T>::value || IsSharedPtr<T>::value) {
    if (value) WriteJson(out, *value);
    else out.Put("null");
  } else if constexpr (IsVector<T>::value) {
    out.Put('[');
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (i > 0) out.Put(',');
      WriteJson(out, value[i]);
    }
    out.Put(']');
  } else if constexpr (std::is_same_v<T, int>) {
    out.PutInt(value);
  } else if constexpr (std::is_same_v<T, bool>) {
    out.Put(value ? "true" : "false");
  } else if constexpr (std::is_same_v<T, std::string>) {
    out.PutString(value);
  } else {
    static_assert(kUnsupported<T>, "field type has no JSON form");
  }
}

}  // namespace record_detail

// Written straight into one string: the same bytes as DumpCompact(RecordToJson(record)) at a
// fraction of the cost (no document tree is built).
template <Record T>
std::string ToJsonText(const T& record) {
  record_detail::JsonTextWriter out(record_detail::EstimatedJsonLength(record));
  record_detail::WriteRecordJson(out, record);
  return std::move(out).Take();
}

}  // namespace platform
