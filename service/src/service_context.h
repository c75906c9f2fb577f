// What the request handlers share: the stores, the limits and where the service lives.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "account_store.h"
#include "analytics.h"
#include "connection_pool.h"
#include "game_store.h"
#include "history_replies.h"
#include "live_service.h"
#include "password_gate.h"
#include "rate_limiter.h"
#include "sign_in_throttle.h"
#include "write_queue.h"

namespace tk::service {

struct ServiceContext {
  ServiceContext(ConnectionPool& reads, WriteQueue& writes, std::filesystem::path data)
      : accounts(reads, writes),
        games(reads, writes),
        analytics(reads, writes),
        sign_ins(reads, writes),
        live(reads, writes),
        data_dir(std::move(data)) {}

  AccountStore accounts;
  GameStore games;
  HistoryReplies history;
  AnalyticsStore analytics;
  SignInThrottle sign_ins;
  LiveService live;
  // Hashes at once on half the cores (at most 152 MiB), so that a crowd signing in leaves the
  // other half to uploads and lists; up to 256 more wait their turn off the cores, for at most
  // 10 s (the app waits 30 s for a reply).
  PasswordGate password_hashes{HashesAtOnce(std::thread::hardware_concurrency()), 256,
                               std::chrono::seconds(10)};
  // Analytics hits: bursts of 60 per address, 2 a second after that.
  RateLimiter analytics_hits{2, 60};
  // Checked against unknown e-mails, so that they take as long as known ones.
  std::string dummy_password_hash = HashPassword("dummy password for unknown accounts");
  std::filesystem::path data_dir;
  std::string trusted_proxy;  // address of a front proxy whose X-Real-IP header names the client
  std::string listen_address;  // host:port as bound, for replies to requests without a usable Host
};

}  // namespace tk::service
