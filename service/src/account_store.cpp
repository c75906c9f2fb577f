/*
 * Keeps users and their sign-in tokens in the `users` and `tokens` tables. Lookups borrow a
 * connection from the read pool, while changes go to the write queue as one function holding the
 * statements that belong together. Callers pass in `now`, and a token's age is the distance from
 * its `last_used` to that value.
 */
#include "account_store.h"

#include "sign_in_throttle.h"

namespace tk::service {
namespace {

// $3 fills both `created` and `last_used`, so a token's idle time starts counting when it is
// issued.
void InsertToken(Database& db, std::int64_t user_id, const TokenDigest& token, std::int64_t now) {
  db.Prepare("INSERT INTO tokens (digest, user_id, created, last_used) VALUES ($1, $2, $3, $3)")
      .Bind(token, user_id, now)
      .Run();
}

// Leaves the e-mail alone: on an update the form may come with an empty one, which must not
// overwrite the stored address.
void WriteProfile(Database& db, std::int64_t user_id, const AccountForm& form) {
  db.Prepare("UPDATE users SET name = $1, gender = $2, birthday = $3 WHERE id = $4")
      .Bind(form.name, form.gender, form.birthday, user_id)
      .Run();
}

}  // namespace

std::optional<std::int64_t> AccountStore::CreateUser(const AccountForm& form, const std::string& password_hash,
                                                     const TokenDigest& token, std::int64_t now) {
  return writes_.Run([&](Database& db) -> std::optional<std::int64_t> {
    // A taken e-mail makes the insert return no row instead of an error, so the database itself
    // decides between two simultaneous requests for one address.
    auto insert = db.Prepare(
        "INSERT INTO users (email, name, gender, birthday, password_hash, created) "
        "VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (email) DO NOTHING RETURNING id");
    insert.Bind(form.email, form.name, form.gender, form.birthday, password_hash, now);
    if (!insert.Step()) return std::nullopt;
    const std::int64_t user_id = insert.Int(0);
    insert.Run();
    InsertToken(db, user_id, token, now);
    return user_id;
  });
}

std::optional<StoredLogin> AccountStore::FindLogin(const std::string& email) {
  auto db = reads_.Acquire();
  auto select = db->Prepare("SELECT id, password_hash FROM users WHERE email = $1");
  select.Bind(email);
  if (!select.Step()) return std::nullopt;
  return StoredLogin{select.Int(0), select.Text(1)};
}

void AccountStore::SignIn(std::int64_t user_id, const TokenDigest& token, std::int64_t now,
                          const std::string& throttle_subject) {
  writes_.Run([&](Database& db) {
    InsertToken(db, user_id, token, now);
    SignInThrottle::Clear(db, throttle_subject);
  });
}

std::optional<TokenOwner> AccountStore::OwnerOfToken(const TokenDigest& token, std::int64_t now) {
  std::int64_t last_used = 0;
  TokenOwner owner;
  {
    // The connection is held just for this block, so it is not kept while the renewal below goes
    // through the write queue.
    auto db = reads_.Acquire();
    auto select = db->Prepare(
        "SELECT t.user_id, t.last_used, u.games_version FROM tokens t JOIN users u ON u.id = t.user_id "
        "WHERE t.digest = $1");
    select.Bind(token);
    if (!select.Step()) return std::nullopt;
    owner = {select.Int(0), select.Int(2)};
    last_used = select.Int(1);
  }
  // The limit itself still passes: a token idle for exactly 2592000 seconds is accepted, one
  // second more is not.
  if (now - last_used > token_limits::kIdleSeconds) return std::nullopt;
  // A token recorded 25 hours ago is written again, one recorded an hour ago is not. The recorded
  // time can therefore lag the real last use by up to a day, and the idle limit counts from the
  // recorded one.
  if (now - last_used > token_limits::kRenewAfterSeconds) {
    writes_.Run([&](Database& db) {
      db.Prepare("UPDATE tokens SET last_used = $1 WHERE digest = $2").Bind(now, token).Run();
    });
  }
  return owner;
}

bool AccountStore::EndToken(const TokenDigest& token) {
  return writes_.Run([&](Database& db) {
    // RETURNING gives a row for a deleted token, so Step tells whether there was one without a
    // separate lookup.
    auto remove = db.Prepare("DELETE FROM tokens WHERE digest = $1 RETURNING user_id");
    remove.Bind(token);
    const bool found = remove.Step();
    remove.Run();
    return found;
  });
}

std::optional<UserProfile> AccountStore::Profile(std::int64_t user_id) {
  auto db = reads_.Acquire();
  auto select = db->Prepare("SELECT name, email, gender FROM users WHERE id = $1");
  select.Bind(user_id);
  if (!select.Step()) return std::nullopt;
  return UserProfile{select.Text(0), select.Text(1), select.Text(2)};
}

void AccountStore::UpdateProfile(std::int64_t user_id, const AccountForm& form) {
  writes_.Run([&](Database& db) { WriteProfile(db, user_id, form); }, user_id);
}

void AccountStore::ReplacePassword(std::int64_t user_id, const AccountForm& form, const std::string& password_hash,
                                   const TokenDigest& token, std::int64_t now) {
  writes_.Run([&](Database& db) {
    WriteProfile(db, user_id, form);
    db.Prepare("UPDATE users SET password_hash = $1 WHERE id = $2").Bind(password_hash, user_id).Run();
    // Must come before InsertToken, or the new token would be deleted with the old ones.
    db.Prepare("DELETE FROM tokens WHERE user_id = $1").Bind(user_id).Run();
    InsertToken(db, user_id, token, now);
  }, user_id);
}

}  // namespace tk::service
