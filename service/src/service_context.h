// What the request handlers share: the stores and where the service lives.
#pragma once

#include <filesystem>
#include <string>

#include "account_store.h"
#include "analytics.h"
#include "connection_pool.h"
#include "game_store.h"
#include "history_replies.h"
#include "write_queue.h"

namespace tk::service {

struct ServiceContext {
  ServiceContext(ConnectionPool& reads, WriteQueue& writes, std::filesystem::path data)
      : accounts(reads, writes), games(reads, writes), analytics(reads, writes), data_dir(std::move(data)) {}

  AccountStore accounts;
  GameStore games;
  HistoryReplies history;
  AnalyticsStore analytics;
  std::filesystem::path data_dir;
  std::string listen_address;  // host:port as bound, for replies to requests without a usable Host
};

}  // namespace tk::service
