// Users and their tokens in the database. A token ends after 30 days without use; each use
// renews it (written at most once a day, so reads stay reads).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "account_form.h"
#include "connection_pool.h"
#include "credentials.h"
#include "write_queue.h"

namespace tk::service {

struct UserProfile {
  std::string name;
  std::string email;
  std::string gender;
};

struct StoredLogin {
  std::int64_t user_id = 0;
  std::string password_hash;
};

// The user a token belongs to, and the version of that user's list of games as read together
// with the token: it changes with every upload, so a kept list is known to be current.
struct TokenOwner {
  std::int64_t user_id = 0;
  std::int64_t games_version = 0;
};

namespace token_limits {
constexpr std::int64_t kIdleSeconds = 30 * 24 * 3600;
constexpr std::int64_t kRenewAfterSeconds = 24 * 3600;
}  // namespace token_limits

class AccountStore {
 public:
  AccountStore(ConnectionPool& reads, WriteQueue& writes) : reads_(reads), writes_(writes) {}

  // Creates the account and its first token together; none when the e-mail is taken.
  std::optional<std::int64_t> CreateUser(const AccountForm& form, const std::string& password_hash,
                                         const TokenDigest& token, std::int64_t now);
  std::optional<StoredLogin> FindLogin(const std::string& email);
  // Adds the token of a sign-in and forgets the failed sign-ins of `throttle_subject`, together.
  void SignIn(std::int64_t user_id, const TokenDigest& token, std::int64_t now, const std::string& throttle_subject);
  // None for an unknown token or one unused for too long.
  std::optional<TokenOwner> OwnerOfToken(const TokenDigest& token, std::int64_t now);
  // False when there was no such token.
  bool EndToken(const TokenDigest& token);
  std::optional<UserProfile> Profile(std::int64_t user_id);
  void UpdateProfile(std::int64_t user_id, const AccountForm& form);
  // Sets a new password and signs every other device out: all tokens go but `token`.
  void ReplacePassword(std::int64_t user_id, const AccountForm& form, const std::string& password_hash,
                       const TokenDigest& token, std::int64_t now);

 private:
  ConnectionPool& reads_;
  WriteQueue& writes_;
};

}  // namespace tk::service
