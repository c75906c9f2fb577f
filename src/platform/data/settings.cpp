/*
 * Keeps texts and integers in JSON files with no copy held in memory between calls: a getter
 * parses the file anew, and a setter reads it, changes the parsed object and writes the whole of
 * it back. ReadStore gives both paths a usable store, an empty one for a missing or damaged file,
 * or nullopt for a file it can't read just now. Getters take nullopt as empty, while ChangeStore
 * stops there so that unread contents aren't overwritten.
 */
#include "platform/data/settings.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/data/files.h"
#include "platform/data/json_value.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

bool DataFolderIsSet() {
  if (!DataFolder::Path().empty()) return true;
  Log::Error("Stored settings used before the data folder was set");
  return false;
}

bool IsStoredValue(const JsonValue& value) { return value.AsString() || value.AsInt(); }

// One value of another kind rejects the whole store, not just its key: {"a":1,"b":[2]} gives
// nullopt, and ReadStore then sets the file aside. The check also guards the dereference of AsInt
// below.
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
std::optional<Json> ReadStore(std::string_view fileName) {
  // Empty rather than nullopt, so getters give their defaults; a change goes on to WriteStore,
  // which refuses it by the same check.
  if (!DataFolderIsSet()) return Json::object();
  const std::filesystem::path file = DataFolder::File(fileName);
  if (!FileExists(file)) return Json::object();
  std::optional<std::string> text = ReadFile(file);
  // A file too large to read passes on to be treated as damaged, as trying again later would not
  // help.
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

Json ReadStoreOrEmpty(std::string_view fileName) { return ReadStore(fileName).value_or(Json::object()); }

bool WriteStore(std::string_view fileName, const Json& store) {
  return DataFolderIsSet() && WriteFileAtomically(DataFolder::File(fileName), DumpCompact(store), 0600);
}

// The file is rewritten even when nothing changes: deleting an absent key still writes the store,
// and creates the file if there was none.
template <class Change>
bool ChangeStore(std::string_view fileName, Change change) {
  std::optional<Json> store = ReadStore(fileName);
  if (!store) return false;
  change(*store);
  return WriteStore(fileName, *store);
}

}  // namespace

bool StoredValues::HasKey(std::string_view key) const { return ReadStoreOrEmpty(fileName_).contains(key); }

std::string StoredValues::GetString(std::string_view key, std::string_view defaultValue) const {
  Json store = ReadStoreOrEmpty(fileName_);
  // The iterator points into the local store, so the text is copied out before that store goes.
  auto found = store.find(key);
  if (found == store.end() || !found->is_string()) return std::string(defaultValue);
  return found->get<std::string>();
}

bool StoredValues::SetString(std::string_view key, std::optional<std::string_view> value) const {
  return ChangeStore(fileName_, [&](Json& store) { store[std::string(key)] = std::string(value.value_or("")); });
}

int StoredValues::GetInt(std::string_view key, int defaultValue) const {
  Json store = ReadStoreOrEmpty(fileName_);
  auto found = store.find(key);
  if (found == store.end() || !found->is_number_integer()) return defaultValue;
  return found->get<int>();
}

bool StoredValues::SetInt(std::string_view key, int value) const {
  return ChangeStore(fileName_, [&](Json& store) { store[std::string(key)] = value; });
}

bool StoredValues::DeleteKey(std::string_view key) const {
  return ChangeStore(fileName_, [&](Json& store) { store.erase(std::string(key)); });
}

// Removes the file without reading it, so a damaged store goes too and isn't set aside.
bool StoredValues::DeleteAll() const {
  return DataFolderIsSet() && RemoveFile(DataFolder::File(fileName_));
}

namespace {
// Holds a view of a literal that outlives it, and being constexpr it is ready before any dynamic
// initialization.
constexpr StoredValues kSettings(Settings::kFileName);
}  // namespace

bool Settings::HasKey(std::string_view key) { return kSettings.HasKey(key); }
std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
  return kSettings.GetString(key, defaultValue);
}
bool Settings::SetString(std::string_view key, std::optional<std::string_view> value) {
  return kSettings.SetString(key, value);
}
int Settings::GetInt(std::string_view key, int defaultValue) { return kSettings.GetInt(key, defaultValue); }
bool Settings::SetInt(std::string_view key, int value) { return kSettings.SetInt(key, value); }
bool Settings::DeleteKey(std::string_view key) { return kSettings.DeleteKey(key); }
bool Settings::DeleteAll() { return kSettings.DeleteAll(); }

}  // namespace platform
