// Passwords and user tokens. Passwords are kept only as Argon2id hashes; a token is 32 random
// bytes that the client gets as 64 hex digits and the service keeps only as its BLAKE2b digest,
// so a copy of the database signs nobody in.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tk::service {

// Must run once before any other call here.
void InitCredentials();

// Argon2id at OWASP's minimum cost (19 MiB, 2 passes, 1 lane), in the encoded form that
// carries its own salt and parameters.
std::string HashPassword(std::string_view password);
bool VerifyPassword(const std::string& encoded_hash, std::string_view password);

using TokenDigest = std::array<unsigned char, 32>;

struct IssuedToken {
  std::string text;  // what the client stores and sends back; never logged or stored here
  TokenDigest digest;
};

IssuedToken IssueToken();

// The digest of a token as a client sends it; none for text that cannot be a token.
std::optional<TokenDigest> DigestOfToken(std::string_view text);

}  // namespace tk::service
