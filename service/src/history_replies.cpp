#include "history_replies.h"

#include <zlib.h>

#include <stdexcept>

namespace tk::service {
namespace {

std::string Gzip(const std::string& text) {
  z_stream stream{};
  // 15 + 16: a gzip header and trailer around the deflate stream.
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("zlib could not start");
  }
  std::string packed(deflateBound(&stream, text.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(packed.data());
  stream.avail_out = static_cast<uInt>(packed.size());
  const int result = deflate(&stream, Z_FINISH);
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("zlib could not compress a list");
  return packed;
}

}  // namespace

std::shared_ptr<const std::string> HistoryReplies::Find(std::int64_t user, std::int64_t version) {
  std::lock_guard lock(mutex_);
  auto found = entries_.find(user);
  if (found == entries_.end() || found->second.version != version) return nullptr;
  return found->second.body;
}

void HistoryReplies::Keep(std::int64_t user, std::int64_t version, std::shared_ptr<const std::string> body) {
  std::lock_guard lock(mutex_);
  if (auto found = entries_.find(user); found != entries_.end()) {
    if (found->second.version > version) return;
    bytes_ -= found->second.body->size() + (found->second.gzipped ? found->second.gzipped->size() : 0);
    entries_.erase(found);
  }
  if (bytes_ + body->size() > kMaxBytes) {
    entries_.clear();
    bytes_ = 0;
  }
  bytes_ += body->size();
  entries_[user] = {version, std::move(body), nullptr};
}

std::shared_ptr<const std::string> HistoryReplies::Gzipped(std::int64_t user, std::int64_t version,
                                                           const std::shared_ptr<const std::string>& body) {
  {
    std::lock_guard lock(mutex_);
    auto found = entries_.find(user);
    if (found != entries_.end() && found->second.version == version && found->second.gzipped) {
      return found->second.gzipped;
    }
  }
  auto packed = std::make_shared<const std::string>(Gzip(*body));
  std::lock_guard lock(mutex_);
  auto found = entries_.find(user);
  // Kept only beside the very list it was made from.
  if (found != entries_.end() && found->second.body == body && !found->second.gzipped) {
    found->second.gzipped = packed;
    bytes_ += packed->size();
  }
  return packed;
}

}  // namespace tk::service
