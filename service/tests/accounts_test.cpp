#include <regex>

#include "service_fixture.h"

namespace tk::service::testing {
namespace {

using nlohmann::json;

// The type is checked first because get<std::string>() throws on anything else. regex_match has to
// cover the whole string, so 63 or 65 digits, or capitals, fail.
bool LooksLikeToken(const json& value) {
  return value.is_string() && std::regex_match(value.get<std::string>(), std::regex("[0-9a-f]{64}"));
}

using AccountTest = ServiceTest;

constexpr const char* kCommonPassword = "Essa senha é comum demais. Escolha uma mais difícil de adivinhar.";

TEST_F(AccountTest, CreatingAnAccountSignsInAndTheProfileShowsIt) {
  const Reply created = api_.CreateUser({});
  ExpectMessage(created, 201);
  ASSERT_TRUE(LooksLikeToken(created.json["user_token"]));

  const Reply profile = api_.Profile(created.json["user_token"]);
  ExpectJson(profile, 200);
  // The whole object is compared, so a field added to the profile fails this test until it is
  // listed here.
  EXPECT_EQ(profile.json["user"], json({{"name", "Ana Souza"}, {"email", "ana@example.com"}, {"gender", "Feminino"}}));
}

TEST_F(AccountTest, SigningInGivesANewTokenAndLeavesTheOthersValid) {
  const std::string first = api_.SignUp({});
  const Reply signed_in = api_.Authenticate(" ANA@example.com", "segredo1");
  ExpectMessage(signed_in, 200);
  ASSERT_TRUE(LooksLikeToken(signed_in.json["user_token"]));
  EXPECT_NE(signed_in.json["user_token"], first);
  // Signing in adds a token and replaces none, so both have to open the profile.
  EXPECT_EQ(api_.Profile(first).status, 200);
  EXPECT_EQ(api_.Profile(signed_in.json["user_token"]).status, 200);
}

TEST_F(AccountTest, AFailedSignInAnswersOnlyAMessage) {
  api_.SignUp({});
  struct Case {
    const char* email;
    const char* password;
    const char* message;
  };
  // A wrong password, one in the wrong letter case and an unknown address share one message, so
  // the reply does not tell whether an address has an account.
  const Case cases[] = {
      {"ana@example.com", "errada1", "E-mail ou senha incorretos."},
      {"ana@example.com", "Segredo1", "E-mail ou senha incorretos."},
      {"bia@example.com", "segredo1", "E-mail ou senha incorretos."},
      {"ana@example.com", "", "Informe o e-mail e a senha."},
      {"", "segredo1", "Informe o e-mail e a senha."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.email) + " / " + c.password);
    const Reply reply = api_.Authenticate(c.email, c.password);
    ExpectJson(reply, 200);
    // Comparing the whole object proves that nothing comes with the message, neither a token nor a
    // hint.
    EXPECT_EQ(reply.json, json({{"message", c.message}}));
  }
}

TEST_F(AccountTest, FormErrorsAreListedByFieldAndCreateNothing) {
  struct Case {
    const char* what;
    Account account;
    const char* field;
    const char* message;
  };
  // One character over the limit of 100.
  const std::string long_name(101, 'a');
  // Each row spoils one field and leaves the others at defaults that pass. "çãéíõçã" is 7
  // characters in 14 bytes, so it would slip through if the length were counted in bytes.
  // "1990-02-30" has the right form but is no real day, and the byte FF occurs nowhere in UTF-8.
  const Case cases[] = {
      {"empty name", {.name = ""}, "name", "Informe seu nome."},
      {"blank name", {.name = "   "}, "name", "Informe seu nome."},
      {"long name", {.name = long_name}, "name", "O nome pode ter no máximo 100 caracteres."},
      {"empty e-mail", {.email = ""}, "email", "Informe seu e-mail."},
      {"e-mail without @", {.email = "ana.example.com"}, "email", "E-mail inválido."},
      {"e-mail without domain dot", {.email = "ana@example"}, "email", "E-mail inválido."},
      {"e-mail with blank", {.email = "ana souza@example.com"}, "email", "E-mail inválido."},
      {"empty password", {.password = ""}, "password", "Informe uma senha."},
      {"short password", {.password = "12345"}, "password", "A senha deve ter pelo menos 8 caracteres."},
      {"accented short password", {.password = "çãéíõçã"}, "password", "A senha deve ter pelo menos 8 caracteres."},
      {"seven characters", {.password = "x7k#p2m"}, "password", "A senha deve ter pelo menos 8 caracteres."},
      {"common password", {.password = "12345678"}, "password", kCommonPassword},
      {"common password in capitals", {.password = "Password123"}, "password", kCommonPassword},
      {"common word with a year", {.password = "flamengo2024"}, "password", kCommonPassword},
      {"impossible birthday", {.birthday = "1990-02-30"}, "birthday", "Data de nascimento inválida."},
      {"birthday in another form", {.birthday = "30/01/1990"}, "birthday", "Data de nascimento inválida."},
      {"bytes that are not UTF-8", {.name = "Ana \xff"}, "name", "Texto com caracteres inválidos."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Reply reply = api_.CreateUser(c.account);
    ExpectJson(reply, 200);
    EXPECT_FALSE(reply.json.contains("user_token"));
    // Exact equality: one field with one message, so an empty password, say, is not reported as
    // too short as well.
    EXPECT_EQ(reply.json["message"], json({{c.field, {c.message}}}));
  }
  // Many rows kept the default address and password; had any of them created the account, this
  // sign-in would give a token.
  EXPECT_EQ(api_.Authenticate("ana@example.com", "segredo1").json.count("user_token"), 0u);
}

TEST_F(AccountTest, SeveralFieldErrorsComeTogether) {
  // Three bad fields in one form: the checks must not stop at the first.
  const Reply reply = api_.CreateUser({.name = "", .email = "x", .password = "1"});
  EXPECT_EQ(reply.json["message"], json({{"name", {"Informe seu nome."}},
                                         {"email", {"E-mail inválido."}},
                                         {"password", {"A senha deve ter pelo menos 8 caracteres."}}}));
}

TEST_F(AccountTest, AnEmailCanHoldOnlyOneAccountWhateverItsLetterCase) {
  api_.SignUp({});
  // Without its blanks and capitals this is the address already taken; the different name makes no
  // difference.
  const Reply again = api_.CreateUser({.name = "Outra Ana", .email = "  Ana@Example.COM"});
  ExpectJson(again, 200);
  EXPECT_EQ(again.json["message"], json({{"email", {"Este e-mail já está cadastrado."}}}));
  EXPECT_EQ(api_.Authenticate("ana@example.com", "segredo1").status, 200);
}

TEST_F(AccountTest, AnAccountMayBeCreatedWithoutGenderOrBirthday) {
  const Reply created = api_.CreateUser({.gender = "", .birthday = ""});
  ExpectMessage(created, 201);
  // A gender left out comes back as an empty string, not as null or a missing field.
  EXPECT_EQ(api_.Profile(created.json["user_token"]).json["user"]["gender"], "");
}

TEST_F(AccountTest, UpdatingNameAndGenderKeepsPasswordAndTokens) {
  const std::string token = api_.SignUp({});
  // An empty password in an update means "keep the present one", whereas at sign-up it is an
  // error.
  const Reply updated = api_.UpdateUser(token, {.name = "Ana Lima", .password = "", .gender = "Outro"});
  ExpectMessage(updated, 200);
  // A new token comes only with a new password; here the old one stays in use, as the next check
  // shows.
  EXPECT_FALSE(updated.json.contains("user_token"));
  EXPECT_EQ(api_.Profile(token).json["user"],
            json({{"name", "Ana Lima"}, {"email", "ana@example.com"}, {"gender", "Outro"}}));
  EXPECT_EQ(api_.Authenticate("ana@example.com", "segredo1").status, 200);
  // A refused sign-in answers 200 too, so it is the token that proves the old password still
  // works.
  EXPECT_TRUE(api_.Authenticate("ana@example.com", "segredo1").json.contains("user_token"));
}

TEST_F(AccountTest, ANewPasswordSignsOtherDevicesOut) {
  const std::string token = api_.SignUp({});
  // A second sign-in stands for the other device, with a token of its own.
  const std::string other_device = api_.Authenticate("ana@example.com", "segredo1").json["user_token"];
  const Reply updated = api_.UpdateUser(token, {.password = "nova-senha"});
  ExpectMessage(updated, 200);
  // The reply has to bring a new token, because the change ends the one that made the request as
  // well.
  ASSERT_TRUE(LooksLikeToken(updated.json["user_token"]));

  EXPECT_EQ(api_.Profile(token).status, 401);
  EXPECT_EQ(api_.Profile(other_device).status, 401);
  EXPECT_EQ(api_.Profile(updated.json["user_token"]).status, 200);
  // The old password must stop working along with the old tokens.
  EXPECT_FALSE(api_.Authenticate("ana@example.com", "segredo1").json.contains("user_token"));
  EXPECT_TRUE(api_.Authenticate("ana@example.com", "nova-senha").json.contains("user_token"));
}

TEST_F(AccountTest, AnUpdateCannotChangeTheEmailOrTakeABadPassword) {
  const std::string token = api_.SignUp({});
  // A different address is reported as an error, not silently ignored.
  EXPECT_EQ(api_.UpdateUser(token, {.name = "Bia", .email = "bia@example.com"}).json["message"],
            json({{"email", {"O e-mail não pode ser alterado."}}}));
  EXPECT_EQ(api_.UpdateUser(token, {.name = "Bia", .password = "123"}).json["message"],
            json({{"password", {"A senha deve ter pelo menos 8 caracteres."}}}));
  // Both refused updates also carried a valid new name; the old one here shows that a refused
  // update stores nothing, not even its good fields.
  EXPECT_EQ(api_.Profile(token).json["user"]["name"], "Ana Souza");
}

TEST_F(AccountTest, EveryUserOperationWantsAValidToken) {
  const std::string real_token = api_.SignUp({});
  // Has the right length and digits but was not issued, so only a lookup can refuse it.
  const std::string unknown_token(64, 'a');
  const std::string sample = SampleRecord();
  struct Operation {
    const char* what;
    std::function<Reply(const httplib::Headers&)> send;
  };
  // Each operation is wrapped in a function of its headers, so that the loops below can pair it
  // with each bad token. Game 1 does not exist, yet 401 is expected instead of 404: the token is
  // checked before the game is looked up.
  const Operation operations[] = {
      {"profile", [&](const auto& headers) { return api_.Get("/profile.json", headers); }},
      {"update",
       [&](const auto& headers) {
         return api_.PostForm("/update-user.json", headers, {{"name", "X"}});
       }},
      {"upload",
       [&](const auto& headers) {
         return api_.Post("/gambling.json", headers, sample, "application/x-www-form-urlencoded");
       }},
      {"list", [&](const auto& headers) { return api_.Get("/gambling.json", headers); }},
      {"one game", [&](const auto& headers) { return api_.Get("/gambling/1.json", headers); }},
  };
  // From no header at all to near misses: the real token behind a "Bearer " prefix, and the real
  // token with its last character replaced by "g", which keeps the length but is no hex digit.
  const std::vector<httplib::Headers> bad_tokens = {
      {},
      {{"UserToken", ""}},
      {{"UserToken", "not-a-token"}},
      {{"UserToken", unknown_token}},
      {{"UserToken", "Bearer " + real_token}},
      {{"UserToken", real_token.substr(0, 63) + "g"}},
  };
  for (const Operation& operation : operations) {
    for (const httplib::Headers& headers : bad_tokens) {
      SCOPED_TRACE(std::string(operation.what) + " with " +
                   (headers.empty() ? "no header" : "\"" + headers.begin()->second + "\""));
      ExpectMessage(operation.send(headers), 401);
    }
  }
  // The real token gets past the check, and 404 for the list shows that none of the refused
  // uploads was stored.
  EXPECT_EQ(api_.ListGames(real_token).status, 404) << "nothing was uploaded";
}

TEST_F(AccountTest, TheLogHoldsNoPasswordOrToken) {
  // An unusual password, so that finding it in the log could only mean that it was written there.
  const std::string token = api_.SignUp({.password = "senha-secreta"});
  const std::string second = api_.Authenticate("ana@example.com", "senha-secreta").json["user_token"];
  // Sends the token in a request, in case the log were to take in request headers.
  api_.Profile(token);
  const std::string log = ServiceLog();
  // Proves that the log was captured; on an empty log the three searches below would pass without
  // testing anything.
  EXPECT_NE(log.find("POST /create-user.json 201"), std::string::npos) << log;
  EXPECT_EQ(log.find("senha-secreta"), std::string::npos);
  EXPECT_EQ(log.find(token), std::string::npos);
  EXPECT_EQ(log.find(second), std::string::npos);
}

}  // namespace
}  // namespace tk::service::testing
