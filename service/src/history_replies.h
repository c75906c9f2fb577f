// Each user's history list as last sent, kept until that user uploads again: asked for again,
// the list costs a lookup instead of reading and writing out every game.
//
//   std::uint64_t generation = replies.Generation(user);   // before reading the games
//   if (auto body = replies.Find(user)) return send(*body);
//   ... build body from the store ...
//   replies.Keep(user, generation, body);
//   // after storing a game of the user:
//   replies.Forget(user);
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tk::service {

class HistoryReplies {
 public:
  std::uint64_t Generation(std::int64_t user);
  std::shared_ptr<const std::string> Find(std::int64_t user);
  // Kept only when no game of the user was stored since `generation` was read, so a list read
  // before an upload is never kept after it.
  void Keep(std::int64_t user, std::uint64_t generation, std::shared_ptr<const std::string> body);
  void Forget(std::int64_t user);

 private:
  struct Entry {
    std::uint64_t generation = 0;
    std::shared_ptr<const std::string> body;
  };
  // Past this every kept list is dropped; a thousand games make about 80 KB.
  static constexpr std::size_t kMaxBytes = 64 << 20;

  std::mutex mutex_;
  std::unordered_map<std::int64_t, Entry> entries_;
  std::uint64_t stored_ = 0;  // uploads seen, numbering the generations
  std::size_t bytes_ = 0;
};

}  // namespace tk::service
