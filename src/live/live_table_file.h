#pragma once
// The owner's side of a live table, kept in the data folder so that a killed app takes up the
// same table again: its code and owner key, the next sequence number, what followers were
// told and the events still to send, in order.
//
//   if (auto table = LoadLiveTable(file)) ...;
//   SaveLiveTable(file, table);      // atomic, readable by its user only
//
// Contract:
// - The file holds the owner key, a secret: it is written with mode 0600 and never logged.
// - LoadLiveTable gives nullopt for no file and for one that is not a live table (kept aside).
#include <deque>
#include <filesystem>
#include <optional>
#include <string>

#include "live/live_changes.h"

namespace Vessora::Tallykeep::V2 {

struct LiveTable {
  std::string code;
  std::string ownerKey;
  std::string link;  // the followers' address
  int nextSeq = 1;
  LiveState told;
  std::deque<std::string> pending;  // event texts, oldest first
  bool stopping = false;            // the owner stopped sharing; the service is still to be told
};

std::optional<LiveTable> LoadLiveTable(const std::filesystem::path& file);
bool SaveLiveTable(const std::filesystem::path& file, const LiveTable& table);

}  // namespace Vessora::Tallykeep::V2
