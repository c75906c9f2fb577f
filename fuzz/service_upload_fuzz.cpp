// The service's reading of a game upload: any text is either a checked record within the
// limits or the refusal InvalidGameRecord; nothing else may escape.
#include <cstdlib>

#include "fuzz_support.h"
#include "game_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace service = tk::service;
  try {
    service::GameRecord record = service::ParseGameRecord(fuzz_support::AsText(data, size));
    if (record.players.empty() || record.matches.empty()) std::abort();
    if (record.num_players < 1 || record.num_players > service::game_limits::kMaxPlayers) std::abort();
    if (record.matches.size() > static_cast<size_t>(service::game_limits::kMaxPlayedMatches)) std::abort();
    for (const service::MatchRecord& match : record.matches)
      if (match.scores.size() != record.players.size()) std::abort();
  } catch (const service::InvalidGameRecord&) {
  }
  return 0;
}
