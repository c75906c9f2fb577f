#include "credentials.h"

#include <sodium.h>

#include <stdexcept>

namespace tk::service {
namespace {

constexpr unsigned long long kPasswordPasses = 2;
constexpr std::size_t kPasswordMemoryBytes = 19 * 1024 * 1024;
constexpr std::size_t kTokenBytes = 32;

TokenDigest Digest(const unsigned char* bytes, std::size_t size) {
  TokenDigest digest;
  crypto_generichash(digest.data(), digest.size(), bytes, size, nullptr, 0);
  return digest;
}

}  // namespace

void InitCredentials() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
}

std::string HashPassword(std::string_view password) {
  char encoded[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(encoded, password.data(), password.size(), kPasswordPasses, kPasswordMemoryBytes,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw std::runtime_error("out of memory while hashing a password");
  }
  return encoded;
}

bool VerifyPassword(const std::string& encoded_hash, std::string_view password) {
  return crypto_pwhash_str_verify(encoded_hash.c_str(), password.data(), password.size()) == 0;
}

IssuedToken IssueToken() {
  unsigned char bytes[kTokenBytes];
  randombytes_buf(bytes, sizeof bytes);
  char hex[kTokenBytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  IssuedToken token{hex, Digest(bytes, sizeof bytes)};
  sodium_memzero(bytes, sizeof bytes);
  return token;
}

std::optional<TokenDigest> DigestOfToken(std::string_view text) {
  if (text.size() != kTokenBytes * 2) return std::nullopt;
  unsigned char bytes[kTokenBytes];
  std::size_t decoded = 0;
  const char* end = nullptr;
  if (sodium_hex2bin(bytes, sizeof bytes, text.data(), text.size(), nullptr, &decoded, &end) != 0 ||
      decoded != kTokenBytes || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return Digest(bytes, sizeof bytes);
}

}  // namespace tk::service
