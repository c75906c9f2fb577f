/*
 * Holds the app's settings as one process-wide table of texts, filled from the JSON file and by
 * overrides, and read by key.
 */
#include "core/app_config.h"

#include <map>

#include "platform/core/log.h"
#include "platform/data/assets.h"
#include "platform/data/json_value.h"

namespace Vessora::Tallykeep::V2 {
namespace {

// Built on first use, so Override works before Load; the transparent comparison lets Get look up a
// string_view without copying it.
std::map<std::string, std::string, std::less<>>& Values() {
  static std::map<std::string, std::string, std::less<>> values;
  return values;
}

}  // namespace

bool AppConfig::Load() {
  auto text = platform::Assets::ReadText("config.json");
  auto document = text ? platform::JsonValue::Parse(*text) : std::nullopt;
  if (!document || !document->IsObject()) {
    platform::Log::Error("The configuration assets/config.json is missing or not a JSON object");
    return false;
  }
  for (const auto& key : document->Keys()) {
    // Command-line overrides win over the file, whatever the order.
    if (auto value = document->GetString(key)) Values().try_emplace(key, *value);
  }
  return true;
}

// Replaces a value already held, where Load keeps it: after Override("A", "1"), a file with A as
// "2" still reads "1".
void AppConfig::Override(std::string key, std::string value) { Values()[std::move(key)] = std::move(value); }

std::string AppConfig::Get(std::string_view key) {
  auto it = Values().find(key);
  return it == Values().end() ? std::string() : it->second;
}

}  // namespace Vessora::Tallykeep::V2
