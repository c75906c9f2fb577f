#include "account_store.h"

#include "clock.h"

namespace tk::service {
namespace {

void InsertToken(Database& db, std::int64_t user_id, const TokenDigest& token) {
  auto insert = db.Prepare("INSERT INTO tokens (digest, user_id, created) VALUES (?1, ?2, ?3)");
  insert.BindBlob(1, token);
  insert.Bind(2, user_id);
  insert.Bind(3, NowSeconds());
  insert.Run();
}

void WriteProfile(Database& db, std::int64_t user_id, const AccountForm& form) {
  auto update = db.Prepare("UPDATE users SET name = ?1, gender = ?2, birthday = ?3 WHERE id = ?4");
  update.Bind(1, form.name);
  update.Bind(2, form.gender);
  update.Bind(3, form.birthday);
  update.Bind(4, user_id);
  update.Run();
}

}  // namespace

std::optional<std::int64_t> AccountStore::CreateUser(const AccountForm& form, const std::string& password_hash,
                                                     const TokenDigest& token) {
  auto db = pool_.Acquire();
  Transaction transaction(*db);
  auto insert = db->Prepare(
      "INSERT INTO users (email, name, gender, birthday, password_hash, created) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (email) DO NOTHING");
  insert.Bind(1, form.email);
  insert.Bind(2, form.name);
  insert.Bind(3, form.gender);
  insert.Bind(4, form.birthday);
  insert.Bind(5, password_hash);
  insert.Bind(6, NowSeconds());
  insert.Run();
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
  select.Bind(1, email);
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
  select.BindBlob(1, token);
  if (!select.Step()) return std::nullopt;
  return select.Int(0);
}

std::optional<UserProfile> AccountStore::Profile(std::int64_t user_id) {
  auto db = pool_.Acquire();
  auto select = db->Prepare("SELECT name, email, gender FROM users WHERE id = ?1");
  select.Bind(1, user_id);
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
  auto update = db->Prepare("UPDATE users SET password_hash = ?1 WHERE id = ?2");
  update.Bind(1, password_hash);
  update.Bind(2, user_id);
  update.Run();
  auto revoke = db->Prepare("DELETE FROM tokens WHERE user_id = ?1");
  revoke.Bind(1, user_id);
  revoke.Run();
  InsertToken(*db, user_id, token);
  transaction.Commit();
}

}  // namespace tk::service
