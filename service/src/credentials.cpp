/*
 * Hashes passwords with Argon2id and issues random tokens known afterwards by their digest.
 * HashPassword draws a salt and has Encode build the stored text; VerifyPassword has Decode read
 * the cost, salt and hash length back out of that text, runs Encode again with them and compares
 * the two texts. IssueToken and DigestOfToken both hash the raw 32 bytes, so a token sent back
 * leads to the digest it was issued with. The password hashes share a locked list of memory
 * blocks.
 */
#include "credentials.h"

#include <argon2.h>
#include <sodium.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <vector>

namespace tk::service {
namespace {

constexpr std::uint32_t kPasswordPasses = 2;
constexpr std::uint32_t kPasswordMemoryKiB = 19 * 1024;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
// Stored hashes are ours, but their cost is read from them: none may ask for more than this.
constexpr std::uint32_t kMostMemoryKiB = 256 * 1024;
constexpr std::uint32_t kMostPasses = 16;
constexpr std::size_t kMostHashBytes = 64;
constexpr std::size_t kTokenBytes = 32;

TokenDigest Digest(const unsigned char* bytes, std::size_t size) {
  TokenDigest digest;
  crypto_generichash(digest.data(), digest.size(), bytes, size, nullptr, 0);
  return digest;
}

// The hashes' working memory, kept for the next hash instead of mapped and unmapped each time:
// mapping 19 MiB afresh per hash serialised concurrent hashes in the kernel (7 threads of one
// process reached the rate of 2). The gate on concurrent hashes bounds how many are kept.
// The library wipes the memory before handing it back.
class HashMemory {
 public:
  // Argon2's allocation callback. The search runs under the lock, the allocation outside it, and a
  // failure goes back as an error code because the caller is a C library that exceptions must not
  // cross.
  static int Take(std::uint8_t** memory, std::size_t bytes) {
    std::unique_ptr<std::uint8_t[]> block;
    {
      std::lock_guard lock(mutex_);
      const auto fits = std::find_if(free_.begin(), free_.end(), [&](const Block& b) { return b.bytes == bytes; });
      if (fits != free_.end()) {
        block = std::move(fits->data);
        free_.erase(fits);
      }
    }
    if (!block) block.reset(new (std::nothrow) std::uint8_t[bytes]);
    if (!block) return ARGON2_MEMORY_ALLOCATION_ERROR;
    *memory = block.release();
    return ARGON2_OK;
  }
  static void Give(std::uint8_t* memory, std::size_t bytes) {
    std::lock_guard lock(mutex_);
    free_.push_back({std::unique_ptr<std::uint8_t[]>(memory), bytes});
  }

 private:
  struct Block {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t bytes;
  };
  static inline std::mutex mutex_;
  static inline std::vector<Block> free_;
};

// The defaults are the cost of a new hash; Decode replaces them with what a stored hash names.
struct HashParameters {
  std::uint32_t memory_kib = kPasswordMemoryKiB;
  std::uint32_t passes = kPasswordPasses;
  std::vector<unsigned char> salt;
  std::size_t hash_bytes = kHashBytes;
};

// The length from libsodium counts a terminating zero: a 16-byte salt needs 23 characters of room
// and leaves 22.
std::string Base64(const unsigned char* bytes, std::size_t size) {
  std::string text(sodium_base64_encoded_len(size, sodium_base64_VARIANT_ORIGINAL_NO_PADDING), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes, size, sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
  text.pop_back();  // the terminating zero
  return text;
}

// Gives none when the text decodes to more than the allowed bytes or does not decode to its very
// end.
std::optional<std::vector<unsigned char>> FromBase64(std::string_view text, std::size_t most) {
  std::vector<unsigned char> bytes(most);
  std::size_t size = 0;
  const char* end = nullptr;
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &size, &end,
                        sodium_base64_VARIANT_ORIGINAL_NO_PADDING) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  bytes.resize(size);
  return bytes;
}

// The encoded form ("$argon2id$v=19$m=...,t=...,p=1$salt$hash", as libsodium writes it too).
std::optional<std::string> Encode(const HashParameters& parameters, std::string_view password) {
  std::vector<unsigned char> hash(parameters.hash_bytes);
  argon2_context context{};
  context.out = hash.data();
  context.outlen = static_cast<std::uint32_t>(hash.size());
  // The library's struct wants non-const pointers; with the default flags it does not clear the
  // password it reads.
  context.pwd = reinterpret_cast<std::uint8_t*>(const_cast<char*>(password.data()));
  context.pwdlen = static_cast<std::uint32_t>(password.size());
  context.salt = const_cast<std::uint8_t*>(parameters.salt.data());
  context.saltlen = static_cast<std::uint32_t>(parameters.salt.size());
  context.t_cost = parameters.passes;
  context.m_cost = parameters.memory_kib;
  context.lanes = context.threads = 1;
  context.version = ARGON2_VERSION_13;
  context.allocate_cbk = HashMemory::Take;
  context.free_cbk = HashMemory::Give;
  context.flags = ARGON2_DEFAULT_FLAGS;
  if (argon2id_ctx(&context) != ARGON2_OK) return std::nullopt;
  std::string encoded = "$argon2id$v=19$m=" + std::to_string(parameters.memory_kib) +
                        ",t=" + std::to_string(parameters.passes) + ",p=1$" +
                        Base64(parameters.salt.data(), parameters.salt.size()) + "$" + Base64(hash.data(), hash.size());
  sodium_memzero(hash.data(), hash.size());
  return encoded;
}

std::optional<HashParameters> Decode(const std::string& encoded) {
  HashParameters parameters;
  int consumed = 0;
  // %n is not counted in the result, so 2 means both numbers were read. It is reached only if the
  // text after them matched as well, which is why consumed must have moved from 0.
  if (std::sscanf(encoded.c_str(), "$argon2id$v=19$m=%u,t=%u,p=1$%n", &parameters.memory_kib, &parameters.passes,
                  &consumed) != 2 ||
      consumed == 0 || parameters.memory_kib > kMostMemoryKiB || parameters.passes > kMostPasses) {
    return std::nullopt;
  }
  const std::string_view rest = std::string_view(encoded).substr(static_cast<std::size_t>(consumed));
  const std::size_t dollar = rest.find('$');
  if (dollar == std::string_view::npos) return std::nullopt;
  auto salt = FromBase64(rest.substr(0, dollar), 64);
  const auto hash = FromBase64(rest.substr(dollar + 1), kMostHashBytes);
  // The stored hash is decoded only for its length, which the new hash must share; the comparison
  // is made on the encoded text.
  if (!salt || !hash || salt->size() < 8 || hash->size() < 16) return std::nullopt;
  parameters.salt = std::move(*salt);
  parameters.hash_bytes = hash->size();
  return parameters;
}

}  // namespace

void InitCredentials() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
}

std::string HashPassword(std::string_view password) {
  HashParameters parameters;
  parameters.salt.resize(kSaltBytes);
  randombytes_buf(parameters.salt.data(), parameters.salt.size());
  auto encoded = Encode(parameters, password);
  if (!encoded) throw std::runtime_error("out of memory while hashing a password");
  return *encoded;
}

// An unreadable stored hash counts as a wrong password. The lengths are compared first because
// sodium_memcmp reads the same number of bytes from both, in a time that does not depend on where
// they differ.
bool VerifyPassword(const std::string& encoded_hash, std::string_view password) {
  const auto parameters = Decode(encoded_hash);
  if (!parameters) return false;
  const auto again = Encode(*parameters, password);
  return again && again->size() == encoded_hash.size() &&
         sodium_memcmp(again->data(), encoded_hash.data(), again->size()) == 0;
}

IssuedToken IssueToken() {
  unsigned char bytes[kTokenBytes];
  randombytes_buf(bytes, sizeof bytes);
  char hex[kTokenBytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  // The digest is of the bytes, not of the hex text, so the case of the digits a client sends
  // makes no difference.
  IssuedToken token{hex, Digest(bytes, sizeof bytes)};
  sodium_memzero(bytes, sizeof bytes);
  return token;
}

std::optional<TokenDigest> DigestOfToken(std::string_view text) {
  if (text.size() != kTokenBytes * 2) return std::nullopt;
  unsigned char bytes[kTokenBytes];
  std::size_t decoded = 0;
  const char* end = nullptr;
  // Given an end pointer, the decoder stops at the first character that is no hex digit instead of
  // failing, so the count and the end are checked too.
  if (sodium_hex2bin(bytes, sizeof bytes, text.data(), text.size(), nullptr, &decoded, &end) != 0 ||
      decoded != kTokenBytes || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return Digest(bytes, sizeof bytes);
}

}  // namespace tk::service
