/*
 * Parses JSON text or CBOR into an immutable shared document and reads it through small typed
 * views. Both formats go through ParseBounded, where the library's parse events meet
 * BoundedDomBuilder's limits before its DOM parser stores them. A JsonValue pairs shared ownership
 * of the whole document with a pointer to one node inside it, so a view got from Items or Get
 * keeps the document alive after its parent is gone.
 */
#include "platform/data/json_value.h"

#include <limits>

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

// Builds the document like the library's own DOM parser, refusing documents too deep or
// too wide before the recursive parts of the library (the CBOR reader, copies, dumps) meet
// them. Wide objects matter because ordered_json looks keys up linearly.
class BoundedDomBuilder {
 public:
  // The false turns off the DOM parser's exceptions for syntax errors, so parse_error returns
  // false and sax_parse stops.
  explicit BoundedDomBuilder(Json& root) : dom_(root, false) {}

  bool null() { return dom_.null(); }
  bool boolean(bool value) { return dom_.boolean(value); }
  bool number_integer(Json::number_integer_t value) { return dom_.number_integer(value); }
  bool number_unsigned(Json::number_unsigned_t value) { return dom_.number_unsigned(value); }
  bool number_float(Json::number_float_t value, const Json::string_t& text) { return dom_.number_float(value, text); }
  bool string(Json::string_t& value) { return dom_.string(value); }
  bool binary(Json::binary_t& value) { return dom_.binary(value); }

  bool start_object(std::size_t size) {
    if (!Enter()) return false;
    members_.push_back(0);
    return dom_.start_object(size);
  }
  bool key(Json::string_t& value) {
    // The top counter belongs to the innermost open object, the one this key is for. Repeated keys
    // count too; key 2000 is accepted and key 2001 ends the parse.
    if (++members_.back() > JsonValue::kMaxMembers) return false;
    return dom_.key(value);
  }
  bool end_object() {
    // Dropping the inner counter brings the enclosing object's count back to the top, so its later
    // keys continue from there.
    members_.pop_back();
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t size) { return Enter() && dom_.start_array(size); }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }

  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
    return dom_.parse_error(position, token, error);
  }

 private:
  // Objects and arrays share this count: 256 nested levels pass, the 257th is refused before the
  // DOM parser sees it.
  bool Enter() { return ++depth_ <= JsonValue::kMaxDepth; }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  std::size_t depth_ = 0;
  std::vector<std::size_t> members_;
};

std::optional<JsonValue> ParseBounded(std::string_view input, nlohmann::json::input_format_t format) {
  if (input.empty() || input.size() > JsonValue::kMaxBytes) return std::nullopt;
  // Exceptions can still come from the DOM parser, for instance for a CBOR container that declares
  // an impossible length, or from a failed allocation.
  try {
    Json document;
    BoundedDomBuilder builder(document);
    if (!Json::sax_parse(input.begin(), input.end(), &builder, format)) return std::nullopt;
    return JsonValue::FromDocument(std::move(document));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<JsonValue> JsonValue::Parse(std::string_view text) {
  return ParseBounded(text, nlohmann::json::input_format_t::json);
}

std::optional<JsonValue> JsonValue::ParseCbor(std::string_view bytes) {
  return ParseBounded(bytes, nlohmann::json::input_format_t::cbor);
}

JsonValue JsonValue::FromDocument(nlohmann::ordered_json document) {
  auto shared = std::make_shared<const Json>(std::move(document));
  // Read before the move: within one call expression the pointer argument could be evaluated after
  // shared was emptied. The limits of ParseBounded aren't applied to a document handed in here.
  const Json* root = shared.get();
  return JsonValue(std::move(shared), root);
}

std::optional<std::string> JsonValue::AsString() const {
  if (!node_->is_string()) return std::nullopt;
  return node_->get<std::string>();
}

std::optional<int> JsonValue::AsInt() const {
  // The library's is_number_integer is also true for unsigned values, so these are sorted out
  // first and compared as unsigned. 2147483647 is returned, 2147483648 is not.
  if (node_->is_number_unsigned()) {
    auto value = node_->get<Json::number_unsigned_t>();
    if (value > static_cast<Json::number_unsigned_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(value);
  }
  if (node_->is_number_integer()) {
    auto value = node_->get<Json::number_integer_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
  }
  return std::nullopt;
}

std::optional<std::int64_t> JsonValue::AsInt64() const {
  if (node_->is_number_unsigned()) {
    auto value = node_->get<Json::number_unsigned_t>();
    // A value above the signed maximum, such as 9223372036854775808, can't be represented in the
    // result.
    if (value > static_cast<Json::number_unsigned_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(value);
  }
  if (node_->is_number_integer()) return node_->get<Json::number_integer_t>();
  return std::nullopt;
}

std::optional<bool> JsonValue::AsBool() const {
  if (!node_->is_boolean()) return std::nullopt;
  return node_->get<bool>();
}

std::vector<JsonValue> JsonValue::Items() const {
  std::vector<JsonValue> items;
  if (!node_->is_array()) return items;
  items.reserve(node_->size());
  for (const Json& item : *node_) items.push_back(JsonValue(document_, &item));
  return items;
}

std::vector<std::string> JsonValue::Keys() const {
  std::vector<std::string> keys;
  if (!node_->is_object()) return keys;
  keys.reserve(node_->size());
  for (const auto& [key, value] : node_->items()) keys.push_back(key);
  return keys;
}

std::optional<JsonValue> JsonValue::Get(std::string_view key) const {
  if (!node_->is_object()) return std::nullopt;
  auto found = node_->find(key);
  if (found == node_->end()) return std::nullopt;
  // A key whose value is null still gives a JsonValue here, with IsNull true; the typed getters
  // turn it into nullopt.
  return JsonValue(document_, &*found);
}

std::optional<std::string> JsonValue::GetString(std::string_view key) const {
  auto value = Get(key);
  return value ? value->AsString() : std::nullopt;
}

std::optional<int> JsonValue::GetInt(std::string_view key) const {
  auto value = Get(key);
  return value ? value->AsInt() : std::nullopt;
}

std::optional<std::int64_t> JsonValue::GetInt64(std::string_view key) const {
  auto value = Get(key);
  return value ? value->AsInt64() : std::nullopt;
}

std::optional<bool> JsonValue::GetBool(std::string_view key) const {
  auto value = Get(key);
  return value ? value->AsBool() : std::nullopt;
}

std::optional<std::vector<JsonValue>> JsonValue::GetArray(std::string_view key) const {
  auto value = Get(key);
  // Items gives an empty vector for a non-array as well, so this test is needed to tell that case
  // from an empty array.
  if (!value || !value->IsArray()) return std::nullopt;
  return value->Items();
}

std::string DumpCompact(const nlohmann::ordered_json& value) {
  // With the library's default handler, dump would throw on invalid UTF-8.
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace platform
