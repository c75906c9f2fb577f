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
//   UTF-8 as is (invalid UTF-8 is replaced by U+FFFD rather than failing).
// - Field types: int, bool, std::string, std::optional<std::string> (null when empty),
//   std::vector of any of these, std::shared_ptr of a record, and nested records.
// - RecordFromJson is strict: every field must be present with its type (an empty optional
//   reads from null; a shared_ptr never reads from null). Keys it does not know are ignored.
//   On failure `out` is left unchanged.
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

template <Record T>
std::string ToJsonText(const T& record) {
  return DumpCompact(RecordToJson(record));
}

}  // namespace platform
