#include "live_listener.h"

#include <libpq-fe.h>
#include <poll.h>

#include <chrono>
#include <memory>

namespace tk::service {
namespace {

constexpr int kPollMilliseconds = 250;

struct ConnectionCloser {
  void operator()(PGconn* connection) const { PQfinish(connection); }
};

}  // namespace

LiveListener::LiveListener(std::string url, LiveHub& hub)
    : url_(std::move(url)), hub_(hub), thread_([this] { Serve(); }) {}

LiveListener::~LiveListener() {
  stopping_ = true;
  thread_.join();
}

void LiveListener::Serve() {
  while (!stopping_) {
    Listen();
    // Followers re-read on their own every second; a lost connection only delays them that long.
    for (int waited = 0; waited < 4 && !stopping_; ++waited) {
      std::this_thread::sleep_for(std::chrono::milliseconds(kPollMilliseconds));
    }
  }
}

void LiveListener::Listen() {
  std::unique_ptr<PGconn, ConnectionCloser> connection(PQconnectdb(url_.c_str()));
  if (PQstatus(connection.get()) != CONNECTION_OK) return;
  PGresult* listen = PQexec(connection.get(), (std::string("LISTEN ") + kLiveChannel).c_str());
  const bool listening = PQresultStatus(listen) == PGRES_COMMAND_OK;
  PQclear(listen);
  if (!listening) return;
  // Changes made while no connection listened are caught up on now.
  hub_.NotifyAll();
  while (!stopping_) {
    pollfd ready{PQsocket(connection.get()), POLLIN, 0};
    if (poll(&ready, 1, kPollMilliseconds) < 0) return;
    if (PQconsumeInput(connection.get()) == 0) return;
    while (PGnotify* notice = PQnotifies(connection.get())) {
      hub_.Notify(notice->extra);
      PQfreemem(notice);
    }
  }
}

}  // namespace tk::service
