// The JSON reading every reply handler stands on: the platform parser (text and CBOR), each
// typed accessor on every node, and the online code's reply helpers (top-level object, token
// masking, field-error lists).
#include <cstdlib>

#include "core/web_service.h"
#include "fuzz_support.h"
#include "online/user_controller.h"
#include "platform/data/json_value.h"

namespace {

using platform::JsonValue;
namespace V2 = Vessora::Tallykeep::V2;

void Walk(const JsonValue& value, int depth) {
  (void)value.AsString();
  (void)value.AsInt();
  (void)value.AsBool();
  (void)value.IsNull();
  for (const JsonValue& item : value.Items()) Walk(item, depth + 1);
  for (const std::string& key : value.Keys()) {
    std::optional<JsonValue> member = value.Get(key);
    if (!member) std::abort();  // a listed key must be found
    (void)value.GetString(key);
    (void)value.GetInt(key);
    (void)value.GetBool(key);
    (void)value.GetArray(key);
    Walk(*member, depth + 1);
  }
  if (depth > static_cast<int>(JsonValue::kMaxDepth) + 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text = fuzz_support::AsText(data, size);
  if (auto value = JsonValue::Parse(text)) Walk(*value, 0);
  if (auto value = JsonValue::ParseCbor(text)) Walk(*value, 0);

  std::string masked = V2::WithoutUserToken(text);
  if (auto reply = V2::ParseReplyObject(text)) {
    if (!reply->IsObject()) std::abort();
    (void)V2::UserController::GetMessageErrors(reply->Get("message"), {"name", "email", "password", "gender", "birthday"});
    // The masked text never gives the token back.
    if (auto token = reply->GetString("user_token"); token && !token->empty() && *token != "***") {
      auto again = JsonValue::Parse(masked);
      if (!again || again->GetString("user_token") == token) std::abort();
    }
  }
  return 0;
}
