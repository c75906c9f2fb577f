// A reply body sent many times over, kept in an anonymous memory file and read through a
// read-only mapping of it. A plain-TCP connection sends it from the file (sendfile), so the
// kernel hands the file's pages to the socket instead of copying the bytes into fresh pages,
// allocated and cleared, for every reply; TLS connections write the mapped bytes.
//
//   auto body = std::make_shared<const KeptBody>(std::move(text));
//   KeptBody::Sending sending(*body);   // while it lives, this thread's writes of the body's
//   sink.write(...);                    // bytes may go out from its file
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tk::service {

class KeptBody {
 public:
  // Kept as a plain string when no memory file can be made.
  explicit KeptBody(std::string text);
  ~KeptBody();
  KeptBody(const KeptBody&) = delete;
  KeptBody& operator=(const KeptBody&) = delete;

  std::string_view Text() const { return mapped_ ? std::string_view(mapped_, size_) : std::string_view(text_); }
  // The memory file holding the bytes; -1 when kept as a string.
  int File() const { return file_; }

  class Sending {
   public:
    explicit Sending(const KeptBody& body);
    ~Sending();
    Sending(const Sending&) = delete;
    Sending& operator=(const Sending&) = delete;

   private:
    const KeptBody* outer_;
  };
  // The body the current thread is sending, or null.
  static const KeptBody* BeingSent();

 private:
  std::string text_;
  int file_ = -1;
  const char* mapped_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace tk::service
