#include "platform/data/settings.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/data/files.h"
#include "platform/data/json_value.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

std::filesystem::path StoreFile() { return DataFolder::File(Settings::kFileName); }

bool DataFolderIsSet() {
  if (!DataFolder::Path().empty()) return true;
  Log::Error("Stored settings used before the data folder was set");
  return false;
}

bool IsStoredValue(const JsonValue& value) { return value.AsString() || value.AsInt(); }

std::optional<Json> ParseStore(const std::string& text) {
  std::optional<JsonValue> document = JsonValue::Parse(text);
  if (!document || !document->IsObject()) return std::nullopt;
  Json store = Json::object();
  for (const std::string& key : document->Keys()) {
    JsonValue value = *document->Get(key);
    if (!IsStoredValue(value)) return std::nullopt;
    if (auto text = value.AsString()) store[key] = *text;
    else store[key] = *value.AsInt();
  }
  return store;
}

// nullopt when the file could not be read this time (it stays as it is, and no change may be
// written over it); a damaged file reads as empty and is set aside.
std::optional<Json> ReadStore() {
  if (!DataFolderIsSet()) return Json::object();
  const std::filesystem::path file = StoreFile();
  if (!FileExists(file)) return Json::object();
  std::optional<std::string> text = ReadFile(file);
  if (!text && !IsTooLargeToRead(file)) {
    Log::Error("Couldn't read the stored settings " + file.string());
    return std::nullopt;
  }
  std::optional<Json> store = text ? ParseStore(*text) : std::nullopt;
  if (store) return *store;
  std::optional<std::filesystem::path> aside = KeepAside(file);
  Log::Error("Stored settings were damaged and start empty" +
             (aside ? "; the old file is kept as " + aside->string() : std::string()));
  return Json::object();
}

Json ReadStoreOrEmpty() { return ReadStore().value_or(Json::object()); }

bool WriteStore(const Json& store) {
  return DataFolderIsSet() && WriteFileAtomically(StoreFile(), DumpCompact(store), 0600);
}

template <class Change>
bool ChangeStore(Change change) {
  std::optional<Json> store = ReadStore();
  if (!store) return false;
  change(*store);
  return WriteStore(*store);
}

}  // namespace

bool Settings::HasKey(std::string_view key) { return ReadStoreOrEmpty().contains(key); }

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
  Json store = ReadStoreOrEmpty();
  auto found = store.find(key);
  if (found == store.end() || !found->is_string()) return std::string(defaultValue);
  return found->get<std::string>();
}

bool Settings::SetString(std::string_view key, std::optional<std::string_view> value) {
  return ChangeStore([&](Json& store) { store[std::string(key)] = std::string(value.value_or("")); });
}

int Settings::GetInt(std::string_view key, int defaultValue) {
  Json store = ReadStoreOrEmpty();
  auto found = store.find(key);
  if (found == store.end() || !found->is_number_integer()) return defaultValue;
  return found->get<int>();
}

bool Settings::SetInt(std::string_view key, int value) {
  return ChangeStore([&](Json& store) { store[std::string(key)] = value; });
}

bool Settings::DeleteKey(std::string_view key) {
  return ChangeStore([&](Json& store) { store.erase(std::string(key)); });
}

bool Settings::DeleteAll() {
  return DataFolderIsSet() && RemoveFile(StoreFile());
}

}  // namespace platform
