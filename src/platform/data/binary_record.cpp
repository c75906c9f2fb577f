/*
 * Wraps a record's JSON fields in a type-tagged CBOR document and unwraps them again, checking the
 * tag before handing the fields on.
 */
#include "platform/data/binary_record.h"

namespace platform {

std::string EncodeTagged(std::string_view recordType, nlohmann::ordered_json fields) {
  // Both inner pairs start with a string, which is what makes the library build an object here
  // rather than an array.
  nlohmann::ordered_json document = {{"type", std::string(recordType)}, {"fields", std::move(fields)}};
  std::string bytes;
  nlohmann::ordered_json::to_cbor(document, bytes);
  return bytes;
}

Decoded<JsonValue> DecodeTagged(std::string_view bytes, std::string_view recordType) {
  if (bytes.empty()) return {std::nullopt, "empty"};
  std::optional<JsonValue> document = JsonValue::ParseCbor(bytes);
  if (!document) return {std::nullopt, "not a readable binary record"};
  std::optional<std::string> type = document->GetString("type");
  std::optional<JsonValue> fields = document->Get("fields");
  if (!type || !fields || !fields->IsObject()) return {std::nullopt, "not a tagged record"};
  if (*type != recordType) {
    // The name comes from the bytes being read, so its share of the message is capped.
    constexpr std::size_t kShownTypeLength = 64;
    return {std::nullopt, "holds a " + type->substr(0, kShownTypeLength) + ", not a " + std::string(recordType)};
  }
  return {std::move(fields), {}};
}

}  // namespace platform
