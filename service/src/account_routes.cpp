/*
 * Answers the HTTP requests for sign-in, account creation and update, profile and sign-out. The
 * account form passes through FormOf, so checks, lookups and inserts see the normalized values,
 * and the handlers then work through the AccountStore of the ServiceContext. Password hashing
 * takes a turn from `context.password_hashes`, with a 503 when none comes. A token is issued here
 * in two halves: its digest goes to the store, its text goes to the client in the answer. Wrong
 * form input and wrong credentials are answered with status 200 and a message; error codes stand
 * for session, limit and load problems.
 */
#include "account_form.h"
#include "clock.h"
#include "credentials.h"
#include "http_support.h"
#include "routes.h"

namespace tk::service {
namespace {

using nlohmann::json;

AccountForm FormOf(const httplib::Request& req) {
  return NormalizeAccountForm({req.get_param_value("name"), req.get_param_value("email"),
                               req.get_param_value("password"), req.get_param_value("gender"),
                               req.get_param_value("birthday")});
}

void SendFieldErrors(httplib::Response& res, const FieldErrors& errors) { SendJson(res, 200, {{"message", errors}}); }

constexpr const char* kBusy = "O serviço está ocupado. Tente novamente em instantes.";

// "5 minutos", "1 minuto", "40 segundos": how long the user waits, as the message says it.
std::string WaitText(std::int64_t seconds) {
  if (seconds < 60) return std::to_string(seconds) + (seconds == 1 ? " segundo" : " segundos");
  // Rounds up, so the text does not promise a shorter wait than the real one: 60 seconds give 1
  // minute, 61 give (61 + 59) / 60 = 2 minutes.
  const std::int64_t minutes = (seconds + 59) / 60;
  return std::to_string(minutes) + (minutes == 1 ? " minuto" : " minutos");
}

// Sign-in limits per account and per client address; an unknown e-mail costs the same work
// as a known one (a hash checked, a failure counted), so answers and timing do not tell
// which e-mails have accounts.
void Authenticate(const httplib::Request& req, httplib::Response& res, ServiceContext& context) {
  // Normalized as at account creation, so other capitals or surrounding blanks lead to the same
  // stored row and the same failure count.
  const std::string email = FormOf(req).email;
  const std::string password = req.get_param_value("password");
  if (email.empty() || password.empty()) return SendMessage(res, 200, "Informe o e-mail e a senha.");
  // Kept apart from the address subject because a successful sign-in clears this one alone; the
  // failures counted for the address stay.
  const std::string account_subject = "email:" + email;
  const std::vector<std::string> subjects = {account_subject,
                                             "address:" + ClientAddress(req, context.trusted_proxy)};
  const std::int64_t now = NowSeconds();
  // Asked before the lookup and the hashing, so a client that has to wait takes no hash turn.
  if (const std::int64_t wait = context.sign_ins.SecondsToWait(subjects, now); wait > 0) {
    return SendRetryLater(res, 429, wait,
                          "Muitas tentativas de entrar sem sucesso. Tente novamente em " + WaitText(wait) + ".");
  }
  const auto login = context.accounts.FindLogin(email);
  bool matches = false;
  {
    // The block ends the turn's life before the database writes below. Leaving for want of a turn
    // comes before RecordFailure, so a busy service does not count against the user.
    const auto turn = context.password_hashes.Enter();
    if (!turn) return SendRetryLater(res, 503, 1, kBusy);
    // The order matters: with `login` tested first, an unknown e-mail would skip the hash and
    // answer faster. The final `&& login` also refuses a password that happens to match the dummy
    // hash, and it is what makes `login->user_id` valid further down.
    matches = VerifyPassword(login ? login->password_hash : context.dummy_password_hash, password) && login;
  }
  if (!matches) {
    context.sign_ins.RecordFailure(subjects, now);
    return SendMessage(res, 200, "E-mail ou senha incorretos.");
  }
  const IssuedToken token = IssueToken();
  // Adding the token and clearing the account's failures are one call, so neither is done without
  // asking for the other.
  context.accounts.SignIn(login->user_id, token.digest, now, account_subject);
  SendJson(res, 200, {{"message", "Login realizado com sucesso."}, {"user_token", token.text}});
}

// The password's hash, computed in its turn; none after answering 503 when no turn came.
std::optional<std::string> HashInTurn(httplib::Response& res, ServiceContext& context, const std::string& password) {
  // Held until the function returns, so it covers the hashing itself.
  const auto turn = context.password_hashes.Enter();
  if (!turn) {
    SendRetryLater(res, 503, 1, kBusy);
    // The 503 is already in `res`; callers return at once and must not write another answer.
    return std::nullopt;
  }
  return HashPassword(password);
}

void CreateUser(const httplib::Request& req, httplib::Response& res, ServiceContext& context) {
  AccountStore& accounts = context.accounts;
  const AccountForm form = FormOf(req);
  if (const FieldErrors errors = CheckNewAccount(form); !errors.empty()) return SendFieldErrors(res, errors);
  const FieldErrors email_in_use = {{"email", {std::string(account_texts::kEmailInUse)}}};
  // Spares the password hashing for the common case; the insert below has the last word.
  if (accounts.FindLogin(form.email)) return SendFieldErrors(res, email_in_use);
  const auto hash = HashInTurn(res, context, form.password);
  if (!hash) return;
  const IssuedToken token = IssueToken();
  // Empty when another request took the e-mail after the lookup above. No token row was written in
  // that case, so the issued token is simply dropped.
  if (!accounts.CreateUser(form, *hash, token.digest, NowSeconds())) return SendFieldErrors(res, email_in_use);
  SendJson(res, 201, {{"message", "Cadastro realizado com sucesso."}, {"user_token", token.text}});
}

void UpdateUser(const httplib::Request& req, httplib::Response& res, ServiceContext& context) {
  AccountStore& accounts = context.accounts;
  // An empty owner ends the handler with nothing more sent, so this relies on RequireUser having
  // filled in the answer.
  const auto owner = RequireUser(req, res, accounts);
  if (!owner) return;
  const std::int64_t user = owner->user_id;
  // value() throws on an empty profile; OwnerOfToken joins the users table, so a token's owner had
  // a row when the token was read.
  const UserProfile profile = accounts.Profile(user).value();
  const AccountForm form = FormOf(req);
  if (const FieldErrors errors = CheckAccountUpdate(form, profile.email); !errors.empty()) {
    return SendFieldErrors(res, errors);
  }
  constexpr const char* kUpdated = "Cadastro atualizado com sucesso.";
  // Without a new password the hash and the tokens stay as they are, so the answer carries no
  // `user_token` and the client goes on with its own.
  if (form.password.empty()) {
    accounts.UpdateProfile(user, form);
    return SendMessage(res, 200, kUpdated);
  }
  // A new password signs the other devices out; this one gets a fresh token.
  const auto hash = HashInTurn(res, context, form.password);
  if (!hash) return;
  const IssuedToken token = IssueToken();
  // This also deletes the token the request came with; the client has to switch to the
  // `user_token` in the answer to stay signed in.
  accounts.ReplacePassword(user, form, *hash, token.digest, NowSeconds());
  SendJson(res, 200, {{"message", kUpdated}, {"user_token", token.text}});
}

void Profile(const httplib::Request& req, httplib::Response& res, AccountStore& accounts) {
  const auto owner = RequireUser(req, res, accounts);
  if (!owner) return;
  const UserProfile profile = accounts.Profile(owner->user_id).value();
  SendJson(res, 200, {{"user", {{"name", profile.name}, {"email", profile.email}, {"gender", profile.gender}}}});
}

void SignOut(const httplib::Request& req, httplib::Response& res, AccountStore& accounts) {
  const auto digest = DigestOfToken(req.get_header_value("UserToken"));
  // An expired token is as good as gone; it is removed all the same.
  if (!digest || !accounts.OwnerOfToken(*digest, NowSeconds()) || !accounts.EndToken(*digest)) {
    return SendMessage(res, 401, kInvalidSession);
  }
  SendMessage(res, 200, "Sessão encerrada.");
}

}  // namespace

// The handlers hold references to `context` and its account store, so the context must outlive the
// server's handling of requests.
void AddAccountRoutes(httplib::Server& server, ServiceContext& context) {
  AccountStore& accounts = context.accounts;
  server.Post("/authenticate.json", [&](const auto& req, auto& res) { Authenticate(req, res, context); });
  server.Post("/create-user.json", [&](const auto& req, auto& res) { CreateUser(req, res, context); });
  server.Post("/update-user.json", [&](const auto& req, auto& res) { UpdateUser(req, res, context); });
  server.Get("/profile.json", [&](const auto& req, auto& res) { Profile(req, res, accounts); });
  server.Post("/sign-out.json", [&](const auto& req, auto& res) { SignOut(req, res, accounts); });
}

}  // namespace tk::service
