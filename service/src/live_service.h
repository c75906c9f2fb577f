// Everything the live tables need at run time: their storage, the followers' wake-ups and their
// count across instances, the listener for other instances' changes (PostgreSQL only) and the
// limits.
#pragma once

#include <memory>

#include "live_hub.h"
#include "live_listener.h"
#include "live_presence.h"
#include "live_store.h"
#include "rate_limiter.h"

namespace tk::service {

struct LiveService {
  LiveService(ConnectionPool& reads, WriteQueue& writes)
      : store(reads, writes),
        presence(writes),
        hub(presence),
        listener(reads.Location().postgresql_url.empty()
                     ? nullptr
                     : std::make_unique<LiveListener>(reads.Location().postgresql_url, hub)) {}
  // Ends the followers' streams, so that a stop does not wait for them.
  void Shutdown() { hub.Shutdown(); }

  LiveStore store;
  LivePresence presence;
  LiveHub hub;
  std::unique_ptr<LiveListener> listener;
  // Per table (its one owner): bursts of 30 events, as when the owner sends what it kept
  // offline, then 10 a second.
  RateLimiter events{10, 30};
  // Per address: look-ups of codes that name no table, 10 at once, then one every 5 s, so
  // that codes cannot be found by trying them.
  RateLimiter misses{0.2, 10};
  // Per address: new tables, 10 at once, then one every 30 s.
  RateLimiter creations{1.0 / 30, 10};
};

}  // namespace tk::service
