// What the live table tests share: a table made on a running service, its owner's requests,
// and a follower that reads the Server-Sent Events stream.
#pragma once

#include <httplib.h>

#include <functional>
#include <string>
#include <vector>

#include "service_api.h"

namespace tk::service::testing {

struct LiveTable {
  std::string code;
  std::string owner_key;
};

struct StreamEvent {
  std::string id;
  std::string name;  // "message" unless the stream names it
  std::string data;
};

// Creates a table (tied to the account of `user_token` when given).
LiveTable OpenLiveTable(ServiceApi& api, const std::string& user_token = "");

// The owner sends `event` (its JSON text).
Reply SendLiveEvent(ServiceApi& api, const LiveTable& table, const std::string& event);
// {"seq": seq, "points": seq}
Reply SendPoint(ServiceApi& api, const LiveTable& table, int seq);

// Reads `path` as an event stream until `enough` holds for the events read so far, the
// stream ends, or 10 s pass without a byte.
std::vector<StreamEvent> Follow(
    httplib::Client client, const std::string& path, const httplib::Headers& headers = {},
    const std::function<bool(const std::vector<StreamEvent>&)>& enough = [](const auto&) { return false; });

// The ids of the events that are not the final "end".
std::vector<std::string> IdsOf(const std::vector<StreamEvent>& events);

}  // namespace tk::service::testing
