// One follower's Server-Sent Events stream: the table's events after the last one sent, each
// as `id: SEQ` and `data: JSON`, then a final `end` event once the table has ended. Between
// changes it waits on the hub at most a second at a time (so that an idle expiry and a stop
// are seen), and sends a comment every 15 s so that a follower that went away is noticed.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "live_service.h"

namespace tk::service {

class FollowerStream {
 public:
  FollowerStream(LiveService& live, std::string code, std::int64_t after, std::unique_ptr<LiveHub::Seat> seat)
      : live_(live), code_(std::move(code)), last_seq_(after), seat_(std::move(seat)) {}

  // What the chunked content provider calls: false ends the stream at once.
  bool Next(httplib::DataSink& sink);

 private:
  bool Step(httplib::DataSink& sink);
  bool Write(httplib::DataSink& sink, const std::string& text);

  LiveService& live_;
  std::string code_;
  std::int64_t last_seq_;
  std::unique_ptr<LiveHub::Seat> seat_;
  bool started_ = false;
  std::chrono::steady_clock::time_point last_write_ = std::chrono::steady_clock::now();
};

}  // namespace tk::service
