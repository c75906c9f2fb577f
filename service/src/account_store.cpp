#include "account_store.h"

#include "clock.h"

namespace tk::service {
namespace {

void InsertToken(Database& db, std::int64_t user_id, const TokenDigest& token) {
  db.Prepare("INSERT INTO tokens (digest, user_id, created) VALUES (?1, ?2, ?3)")
      .Bind(token, user_id, NowSeconds())
      .Run();
}

void WriteProfile(Database& db, std::int64_t user_id, const AccountForm& form) {
  db.Prepare("UPDATE users SET name = ?1, gender = ?2, birthday = ?3 WHERE id = ?4")
      .Bind(form.name, form.gender, form.birthday, user_id)
      .Run();
}

}  // namespace

std::optional<std::int64_t> AccountStore::CreateUser(const AccountForm& form, const std::string& password_hash,
                                                     const TokenDigest& token) {
  auto db = pool_.Acquire();
  Transaction transaction(*db);
  db->Prepare(
        "INSERT INTO users (email, name, gender, birthday, password_hash, created) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (email) DO NOTHING")
      .Bind(form.email, form.name, form.gender, form.birthday, password_hash, NowSeconds())
      .Run();
  auto changes = db->Prepare("SELECT changes()");
  changes.Step();
  if (changes.Int(0) == 0) return std::nullopt;
  const std::int64_t user_id = db->LastInsertId();
  InsertToken(*db, user_id, token);
  transaction.Commit();
  return user_id;
}

std::optional<StoredLogin> AccountStore::FindLogin(const std::string& email) {
  auto db = pool_.Acquire();
  auto select = db->Prepare("SELECT id, password_hash FROM users WHERE email = ?1");
  select.Bind(email);
  if (!select.Step()) return std::nullopt;
  return StoredLogin{select.Int(0), select.Text(1)};
}

void AccountStore::AddToken(std::int64_t user_id, const TokenDigest& token) {
  auto db = pool_.Acquire();
  InsertToken(*db, user_id, token);
}

std::optional<std::int64_t> AccountStore::UserOfToken(const TokenDigest& token) {
  auto db = pool_.Acquire();
  auto select = db->Prepare("SELECT user_id FROM tokens WHERE digest = ?1");
  select.Bind(token);
  if (!select.Step()) return std::nullopt;
  return select.Int(0);
}

std::optional<UserProfile> AccountStore::Profile(std::int64_t user_id) {
  auto db = pool_.Acquire();
  auto select = db->Prepare("SELECT name, email, gender FROM users WHERE id = ?1");
  select.Bind(user_id);
  if (!select.Step()) return std::nullopt;
  return UserProfile{select.Text(0), select.Text(1), select.Text(2)};
}

void AccountStore::UpdateProfile(std::int64_t user_id, const AccountForm& form) {
  auto db = pool_.Acquire();
  WriteProfile(*db, user_id, form);
}

void AccountStore::ReplacePassword(std::int64_t user_id, const AccountForm& form, const std::string& password_hash,
                                   const TokenDigest& token) {
  auto db = pool_.Acquire();
  Transaction transaction(*db);
  WriteProfile(*db, user_id, form);
  db->Prepare("UPDATE users SET password_hash = ?1 WHERE id = ?2").Bind(password_hash, user_id).Run();
  db->Prepare("DELETE FROM tokens WHERE user_id = ?1").Bind(user_id).Run();
  InsertToken(*db, user_id, token);
  transaction.Commit();
}

}  // namespace tk::service
