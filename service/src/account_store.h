// Users and their tokens in the database.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "account_form.h"
#include "connection_pool.h"
#include "credentials.h"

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

class AccountStore {
 public:
  explicit AccountStore(ConnectionPool& pool) : pool_(pool) {}

  // Creates the account and its first token together; none when the e-mail is taken.
  std::optional<std::int64_t> CreateUser(const AccountForm& form, const std::string& password_hash,
                                         const TokenDigest& token);
  std::optional<StoredLogin> FindLogin(const std::string& email);
  void AddToken(std::int64_t user_id, const TokenDigest& token);
  std::optional<std::int64_t> UserOfToken(const TokenDigest& token);
  std::optional<UserProfile> Profile(std::int64_t user_id);
  void UpdateProfile(std::int64_t user_id, const AccountForm& form);
  // Sets a new password and signs every other device out: all tokens go but `token`.
  void ReplacePassword(std::int64_t user_id, const AccountForm& form, const std::string& password_hash,
                       const TokenDigest& token);

 private:
  ConnectionPool& pool_;
};

}  // namespace tk::service
