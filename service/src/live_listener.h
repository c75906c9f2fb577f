// With several instances on one PostgreSQL database: a connection of its own that LISTENs on
// the live tables' channel and wakes this instance's followers of each table that changed,
// whichever instance stored the change. Reconnects by itself when the connection drops.
#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "live_hub.h"

namespace tk::service {

inline constexpr const char* kLiveChannel = "tk_live";

class LiveListener {
 public:
  LiveListener(std::string url, LiveHub& hub);
  LiveListener(const LiveListener&) = delete;
  LiveListener& operator=(const LiveListener&) = delete;
  ~LiveListener();

 private:
  void Serve();
  void Listen();

  std::string url_;
  LiveHub& hub_;
  std::atomic<bool> stopping_ = false;
  std::thread thread_;
};

}  // namespace tk::service
