// Analytics hits in the Measurement Protocol v1 form (v, tid, cid, t, ec, ea, el), and the
// count of event hits by category, action and label.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "connection_pool.h"
#include "write_queue.h"

namespace tk::service {

struct AnalyticsHit {
  std::string tracking_id;
  std::string client_id;
  std::string hit_type;
  std::optional<std::string> category;
  std::optional<std::string> action;
  std::optional<std::string> label;
};

class InvalidAnalyticsHit : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a hit from its form fields (the first value of each); throws InvalidAnalyticsHit.
AnalyticsHit ParseAnalyticsHit(const std::multimap<std::string, std::string>& fields);

struct EventCount {
  std::string category;
  std::string action;
  std::string label;  // empty for events sent without one
  std::int64_t count = 0;
};

class AnalyticsStore {
 public:
  AnalyticsStore(ConnectionPool& reads, WriteQueue& writes) : reads_(reads), writes_(writes) {}
  void Record(const AnalyticsHit& hit, std::int64_t received);
  // Most frequent first.
  std::vector<EventCount> CountEvents();

 private:
  ConnectionPool& reads_;
  WriteQueue& writes_;
};

}  // namespace tk::service
