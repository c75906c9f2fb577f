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

void Authenticate(const httplib::Request& req, httplib::Response& res, AccountStore& accounts) {
  const std::string email = FormOf(req).email;
  const std::string password = req.get_param_value("password");
  if (email.empty() || password.empty()) return SendMessage(res, 200, "Informe o e-mail e a senha.");
  const auto login = accounts.FindLogin(email);
  if (!login || !VerifyPassword(login->password_hash, password)) {
    return SendMessage(res, 200, "E-mail ou senha incorretos.");
  }
  const IssuedToken token = IssueToken();
  accounts.AddToken(login->user_id, token.digest, NowSeconds());
  SendJson(res, 200, {{"message", "Login realizado com sucesso."}, {"user_token", token.text}});
}

void CreateUser(const httplib::Request& req, httplib::Response& res, AccountStore& accounts) {
  const AccountForm form = FormOf(req);
  if (const FieldErrors errors = CheckNewAccount(form); !errors.empty()) return SendFieldErrors(res, errors);
  const FieldErrors email_in_use = {{"email", {std::string(account_texts::kEmailInUse)}}};
  // Spares the password hashing for the common case; the insert below has the last word.
  if (accounts.FindLogin(form.email)) return SendFieldErrors(res, email_in_use);
  const IssuedToken token = IssueToken();
  if (!accounts.CreateUser(form, HashPassword(form.password), token.digest, NowSeconds())) {
    return SendFieldErrors(res, email_in_use);
  }
  SendJson(res, 201, {{"message", "Cadastro realizado com sucesso."}, {"user_token", token.text}});
}

void UpdateUser(const httplib::Request& req, httplib::Response& res, AccountStore& accounts) {
  const auto owner = RequireUser(req, res, accounts);
  if (!owner) return;
  const std::int64_t user = owner->user_id;
  const UserProfile profile = accounts.Profile(user).value();
  const AccountForm form = FormOf(req);
  if (const FieldErrors errors = CheckAccountUpdate(form, profile.email); !errors.empty()) {
    return SendFieldErrors(res, errors);
  }
  constexpr const char* kUpdated = "Cadastro atualizado com sucesso.";
  if (form.password.empty()) {
    accounts.UpdateProfile(user, form);
    return SendMessage(res, 200, kUpdated);
  }
  // A new password signs the other devices out; this one gets a fresh token.
  const IssuedToken token = IssueToken();
  accounts.ReplacePassword(user, form, HashPassword(form.password), token.digest, NowSeconds());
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

void AddAccountRoutes(httplib::Server& server, ServiceContext& context) {
  AccountStore& accounts = context.accounts;
  server.Post("/authenticate.json", [&](const auto& req, auto& res) { Authenticate(req, res, accounts); });
  server.Post("/create-user.json", [&](const auto& req, auto& res) { CreateUser(req, res, accounts); });
  server.Post("/update-user.json", [&](const auto& req, auto& res) { UpdateUser(req, res, accounts); });
  server.Get("/profile.json", [&](const auto& req, auto& res) { Profile(req, res, accounts); });
  server.Post("/sign-out.json", [&](const auto& req, auto& res) { SignOut(req, res, accounts); });
}

}  // namespace tk::service
