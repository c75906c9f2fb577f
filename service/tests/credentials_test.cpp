/*
 * Crosses HashPassword and VerifyPassword with libsodium's own calls, then gives VerifyPassword a
 * wrong password and damaged hashes, which must yield false.
 */
#include "credentials.h"

#include <gtest/gtest.h>
#include <sodium.h>

namespace tk::service {
namespace {

// Hashes already stored were written by libsodium: both sides must read each other's.
TEST(CredentialsTest, HashesReadBothWaysWithLibsodiumAndRefuseWrongOrMalformedOnes) {
  InitCredentials();
  char stored[crypto_pwhash_STRBYTES];
  // Two passes over 19 MiB, which is 19 * 1024 = 19456 KiB, the same cost as t=2 and m=19456
  // below.
  ASSERT_EQ(crypto_pwhash_str_alg(stored, "segredo1", 8, 2, 19 * 1024 * 1024, crypto_pwhash_ALG_ARGON2ID13), 0);
  EXPECT_TRUE(VerifyPassword(stored, "segredo1"));
  EXPECT_FALSE(VerifyPassword(stored, "segredo2"));

  const std::string ours = HashPassword("outra senha");
  // A search backwards from position 0 can match only at the start, so the salt and hash after the
  // prefix stay free.
  EXPECT_EQ(ours.rfind("$argon2id$v=19$m=19456,t=2,p=1$", 0), 0u) << ours;
  EXPECT_EQ(crypto_pwhash_str_verify(ours.c_str(), "outra senha", 11), 0);
  EXPECT_TRUE(VerifyPassword(ours, "outra senha"));
  EXPECT_NE(HashPassword("outra senha"), ours);  // a fresh salt each time

  // The fourth text asks for 99999999 KiB, about 95 GiB, and must be refused like the empty, cut
  // or lengthened ones.
  for (const std::string& malformed :
       {std::string(), std::string("$argon2i$v=19$m=19456,t=2,p=1$c2FsdHNhbHQ$aGFzaA"), ours.substr(0, ours.size() - 3),
        std::string("$argon2id$v=19$m=99999999,t=2,p=1$c2FsdHNhbHRzYWx0$aGFzaGhhc2hoYXNoaGFzaA"), ours + "$"}) {
    EXPECT_FALSE(VerifyPassword(malformed, "outra senha")) << malformed;
  }
}

}  // namespace
}  // namespace tk::service
