#pragma once
// Records as tagged binary (CBOR) documents.
//
//   struct GameState { static constexpr std::string_view kRecordType = "GameState"; ... };
//   std::string bytes = platform::ToBinary(state);
//   platform::Decoded<GameState> read = platform::FromBinary<GameState>(bytes);
//   if (!read.value) platform::Log::Error(read.error);
//
// The bytes hold {"type": kRecordType, "fields": {...the record's fields...}} as CBOR, so a
// reader sees which record a file holds before it reads any field. FromBinary never throws:
// empty, damaged or foreign bytes and a record of another type give no value and an English
// reason in `error`.
#include <concepts>
#include <optional>
#include <string>
#include <string_view>

#include "platform/data/json_value.h"
#include "platform/data/record_json.h"

namespace platform {

template <class T>
concept TaggedRecord = Record<T> && requires {
  { T::kRecordType } -> std::convertible_to<std::string_view>;
};

template <class T>
struct Decoded {
  std::optional<T> value;
  std::string error;
};

std::string EncodeTagged(std::string_view recordType, nlohmann::ordered_json fields);
// The fields of a tagged document of `recordType`, or the reason it is not one.
Decoded<JsonValue> DecodeTagged(std::string_view bytes, std::string_view recordType);

template <TaggedRecord T>
std::string ToBinary(const T& record) {
  return EncodeTagged(T::kRecordType, RecordToJson(record));
}

template <TaggedRecord T>
Decoded<T> FromBinary(std::string_view bytes) {
  Decoded<JsonValue> fields = DecodeTagged(bytes, T::kRecordType);
  if (!fields.value) return {std::nullopt, std::move(fields.error)};
  T record{};
  if (!RecordFromJson(*fields.value, record)) {
    return {std::nullopt, "fields of " + std::string(T::kRecordType) + " are missing or of the wrong type"};
  }
  return {std::move(record), {}};
}

}  // namespace platform
