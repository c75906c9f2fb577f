#pragma once
// Requests that belong to one object and end with it: fire-and-forget sends whose callbacks
// must never run once their owner is gone.
//
//   class Uploader {
//     RequestGroup requests_{HttpClient::Shared()};
//     void Upload(HttpRequest request) {
//       requests_.Send(std::move(request), [this](HttpResponse reply) { ... });
//     }
//   };
//
// Contract: each callback runs at most once, from HttpClient::Poll; destroying the group
// cancels every request still in flight and none of their callbacks runs. The client must
// outlive the group.
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "platform/net/http_client.h"

namespace platform {

class RequestGroup {
 public:
  explicit RequestGroup(HttpClient& http) : http_(http) {}
  RequestGroup(const RequestGroup&) = delete;
  RequestGroup& operator=(const RequestGroup&) = delete;

  void Send(HttpRequest request, HttpClient::Callback onDone);
  size_t Pending() const { return handles_.size(); }

 private:
  HttpClient& http_;
  std::unordered_map<uint64_t, RequestHandle> handles_;
  uint64_t nextKey_ = 0;
};

}  // namespace platform
