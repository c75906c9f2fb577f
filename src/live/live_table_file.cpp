/*
 * Turns a LiveTable into one compact JSON object and back. Loading asks for the same seven keys
 * that saving writes, each with its own type, so a key renamed or added on one side must change on
 * the other too, and files saved before such a change then count as unreadable. A table comes back
 * whole or not at all.
 */
#include "live/live_table_file.h"

#include "platform/core/log.h"
#include "platform/data/files.h"
#include "platform/data/json_value.h"

namespace Vessora::Tallykeep::V2 {

std::optional<LiveTable> LoadLiveTable(const std::filesystem::path& file) {
  if (!platform::FileExists(file)) return std::nullopt;
  std::optional<std::string> bytes = platform::ReadFile(file);
  std::optional<platform::JsonValue> json = bytes ? platform::JsonValue::Parse(*bytes) : std::nullopt;
  LiveTable table;
  std::optional<std::string> code = json ? json->GetString("code") : std::nullopt;
  std::optional<std::string> key = json ? json->GetString("owner_key") : std::nullopt;
  std::optional<std::string> link = json ? json->GetString("link") : std::nullopt;
  std::optional<int> nextSeq = json ? json->GetInt("next_seq") : std::nullopt;
  std::optional<platform::JsonValue> told = json ? json->Get("told") : std::nullopt;
  std::optional<LiveState> state = told ? ReadLiveState(*told) : std::nullopt;
  std::optional<std::vector<platform::JsonValue>> pending = json ? json->GetArray("pending") : std::nullopt;
  std::optional<bool> stopping = json ? json->GetBool("stopping") : std::nullopt;
  // Numbers start at 1: a follower's last applied number begins at 0 and only a higher one is
  // applied, so an event numbered 0 would be ignored.
  bool complete = code && key && link && nextSeq && *nextSeq >= 1 && state && pending && stopping;
  // Testing `complete` first also keeps the loop from touching `pending` when that key was
  // missing.
  for (std::size_t i = 0; complete && i < pending->size(); ++i) {
    std::optional<std::string> event = (*pending)[i].AsString();
    complete = event.has_value();
    if (complete) table.pending.push_back(*event);
  }
  if (!complete) {
    std::optional<std::filesystem::path> aside = platform::KeepAside(file);
    // Only paths go into the message, since the content holds the owner key.
    platform::Log::Error("Live table file " + file.string() + " can't be read" + (aside ? "; kept as " + aside->string() : ""));
    return std::nullopt;
  }
  table.code = *code;
  table.ownerKey = *key;
  table.link = *link;
  table.nextSeq = *nextSeq;
  table.told = *state;
  table.stopping = *stopping;
  return table;
}

bool SaveLiveTable(const std::filesystem::path& file, const LiveTable& table) {
  nlohmann::ordered_json json = {{"code", table.code},         {"owner_key", table.ownerKey},
                                 {"link", table.link},         {"next_seq", table.nextSeq},
                                 {"told", LiveStateJson(table.told)}, {"pending", table.pending},
                                 {"stopping", table.stopping}};
  return platform::WriteFileAtomically(file, platform::DumpCompact(json), 0600);
}

}  // namespace Vessora::Tallykeep::V2
