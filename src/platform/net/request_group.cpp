/*
 * Keeps each request's handle under a fresh key, which the completion callback uses to drop the
 * handle before running the caller's callback.
 */
#include "platform/net/request_group.h"

namespace platform {

void RequestGroup::Send(HttpRequest request, HttpClient::Callback onDone) {
  uint64_t key = nextKey_++;
  RequestHandle handle = http_.Send(std::move(request), [this, key, onDone = std::move(onDone)](HttpResponse reply) {
    handles_.erase(key);
    if (onDone) onDone(std::move(reply));
  });
  handles_.emplace(key, std::move(handle));
}

}  // namespace platform
