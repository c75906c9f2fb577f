/*
 * Copies a text into a memory file and maps it, or keeps the string if any step fails. Sending
 * marks a body as the current thread's, which BeingSent() reports.
 */
#include "kept_body.h"

#include <sys/mman.h>
#include <unistd.h>

namespace tk::service {
namespace {

thread_local const KeptBody* being_sent = nullptr;

// write() may take only part of the text, so it goes on with the rest.
bool WriteAll(int file, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(file, text.data(), text.size());
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

KeptBody::KeptBody(std::string text) {
  // An empty text stays a string, since mmap() refuses a length of zero.
  const int file = text.empty() ? -1 : memfd_create("tallykeep-reply", MFD_CLOEXEC);
  void* mapped = file >= 0 && WriteAll(file, text) ? mmap(nullptr, text.size(), PROT_READ, MAP_SHARED, file, 0)
                                                    : MAP_FAILED;
  if (mapped == MAP_FAILED) {
    if (file >= 0) close(file);
    text_ = std::move(text);
    return;
  }
  file_ = file;
  mapped_ = static_cast<const char*>(mapped);
  size_ = text.size();
}

KeptBody::~KeptBody() {
  if (!mapped_) return;
  munmap(const_cast<char*>(mapped_), size_);
  close(file_);
}

KeptBody::Sending::Sending(const KeptBody& body) : outer_(being_sent) { being_sent = &body; }

// Restores the outer body, so Sending objects may nest.
KeptBody::Sending::~Sending() { being_sent = outer_; }

const KeptBody* KeptBody::BeingSent() { return being_sent; }

}  // namespace tk::service
