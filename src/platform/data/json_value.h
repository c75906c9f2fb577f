#pragma once
// Read-only view of a JSON document with typed accessors.
//
//   auto reply = platform::JsonValue::Parse(body);         // nullopt: not JSON
//   if (!reply) { ...; return; }
//   std::optional<std::string> token = reply->GetString("token");
//   if (auto games = reply->GetArray("gamblings")) for (const platform::JsonValue& game : *games) ...
//
// Contract:
// - Parse and ParseCbor never throw: text or bytes that are not one complete document, nest
//   deeper than kMaxDepth, hold an object with more than kMaxMembers members or exceed
//   kMaxBytes give nullopt.
// - Typed accessors return nullopt for a missing key and for a value of another type: a
//   number read as text, a text read as a number, null read as anything. Integers must fit
//   32 bits; a number with a fraction or exponent is not an integer.
// - Object keys and array items come back in document order.
// - A JsonValue shares its document: copies are cheap and stay valid on their own.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

class JsonValue {
 public:
  static constexpr std::size_t kMaxDepth = 256;
  static constexpr std::size_t kMaxMembers = 2000;
  static constexpr std::size_t kMaxBytes = 8 * 1024 * 1024;

  static std::optional<JsonValue> Parse(std::string_view text);
  static std::optional<JsonValue> ParseCbor(std::string_view bytes);
  static JsonValue FromDocument(nlohmann::ordered_json document);

  bool IsNull() const { return node_->is_null(); }
  bool IsObject() const { return node_->is_object(); }
  bool IsArray() const { return node_->is_array(); }

  std::optional<std::string> AsString() const;
  std::optional<int> AsInt() const;
  std::optional<std::int64_t> AsInt64() const;
  std::optional<bool> AsBool() const;

  // Array items; empty for anything but an array.
  std::vector<JsonValue> Items() const;
  // Object keys; empty for anything but an object.
  std::vector<std::string> Keys() const;

  // Object members; nullopt when this is not an object or the key is missing.
  std::optional<JsonValue> Get(std::string_view key) const;
  std::optional<std::string> GetString(std::string_view key) const;
  std::optional<int> GetInt(std::string_view key) const;
  std::optional<std::int64_t> GetInt64(std::string_view key) const;
  std::optional<bool> GetBool(std::string_view key) const;
  std::optional<std::vector<JsonValue>> GetArray(std::string_view key) const;

 private:
  JsonValue(std::shared_ptr<const nlohmann::ordered_json> document, const nlohmann::ordered_json* node)
      : document_(std::move(document)), node_(node) {}

  std::shared_ptr<const nlohmann::ordered_json> document_;
  const nlohmann::ordered_json* node_;
};

// Compact JSON text (no whitespace, non-ASCII written as is, invalid UTF-8 replaced).
std::string DumpCompact(const nlohmann::ordered_json& value);

}  // namespace platform
