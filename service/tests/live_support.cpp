/*
 * Implements the owner's and the follower's side of a live table for the tests. `SendPoint` builds
 * on `SendLiveEvent`, which proves ownership with the key that `OpenLiveTable` returned. `Follow`
 * blocks its caller while it cuts the stream into events, so tests that send meanwhile run it on
 * another thread.
 */
#include "live_support.h"

namespace tk::service::testing {

LiveTable OpenLiveTable(ServiceApi& api, const std::string& user_token) {
  httplib::Headers headers;
  if (!user_token.empty()) headers.emplace("UserToken", user_token);
  const Reply reply = api.Post("/live.json", headers, "", "application/x-www-form-urlencoded");
  // Throws because a caller cannot go on without a code and a key.
  if (reply.status != 201) throw std::runtime_error("no live table: " + reply.text);
  return {reply.json["code"], reply.json["owner_key"]};
}

Reply SendLiveEvent(ServiceApi& api, const LiveTable& table, const std::string& event) {
  return api.Post("/live/" + table.code + "/events.json", {{"Live-Owner-Key", table.owner_key}}, event,
                  "application/json");
}

Reply SendPoint(ServiceApi& api, const LiveTable& table, int seq) {
  return SendLiveEvent(api, table, nlohmann::json({{"seq", seq}, {"points", seq}}).dump());
}

std::vector<StreamEvent> Follow(httplib::Client client, const std::string& path, const httplib::Headers& headers,
                                const std::function<bool(const std::vector<StreamEvent>&)>& enough) {
  client.set_read_timeout(10, 0);
  std::vector<StreamEvent> events;
  std::string pending;
  client.Get(path, headers, [&](const char* data, std::size_t size) {
    pending.append(data, size);
    // Network chunks need not end where events do; an unfinished block stays in `pending` until
    // its blank line arrives.
    for (std::size_t end; (end = pending.find("\n\n")) != std::string::npos;) {
      StreamEvent event{"", "message", ""};
      bool has_data = false;
      std::size_t start = 0;
      // Keeps the first of the two newlines so that the last line is terminated as well. For "id:
      // 1\ndata: x\n\n", `end` is 13: the block takes 14 characters and 15 are erased.
      const std::string block = pending.substr(0, end + 1);
      pending.erase(0, end + 2);
      for (std::size_t line_end; (line_end = block.find('\n', start)) != std::string::npos; start = line_end + 1) {
        const std::string line = block.substr(start, line_end - start);
        if (line.rfind("id: ", 0) == 0) event.id = line.substr(4);
        if (line.rfind("event: ", 0) == 0) event.name = line.substr(7);
        if (line.rfind("data: ", 0) == 0) {
          event.data = line.substr(6);
          has_data = true;
        }
      }
      // A block without a data line, such as a comment, adds no event.
      if (has_data) events.push_back(event);
      // Returning false makes httplib drop the connection; blocks still waiting in `pending` are
      // then left unread.
      if (enough(events)) return false;
    }
    return true;
  });
  return events;
}

std::vector<std::string> IdsOf(const std::vector<StreamEvent>& events) {
  std::vector<std::string> ids;
  for (const StreamEvent& event : events) {
    if (event.name != "end") ids.push_back(event.id);
  }
  return ids;
}

}  // namespace tk::service::testing
