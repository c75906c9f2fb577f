/*
 * Sends requests to the service through one HTTP client and turns each answer into a Reply. The
 * named calls only put together path, headers and body; the general ones below them send these and
 * pass the result to Read. An error status is left for the test to judge, except in SignUp and
 * Save, which throw when they don't get what they are for and so suit the setup of a test.
 */
#include "service_api.h"

#include <ctime>
#include <stdexcept>

namespace tk::service::testing {
namespace {

constexpr const char* kFormType = "application/x-www-form-urlencoded";

Reply Read(const httplib::Result& result) {
  // Only the lack of any answer is an exception; a 4xx or 5xx is an ordinary Reply.
  if (!result) throw std::runtime_error("no HTTP reply: " + httplib::to_string(result.error()));
  // The values follow the order of the fields in Reply. A header that was not sent becomes an
  // empty text.
  Reply reply{result->status,
              result->get_header_value("Content-Type"),
              result->body,
              nullptr,
              result->get_header_value("Retry-After"),
              result->get_header_value("Cache-Control"),
              result->get_header_value("X-Content-Type-Options")};
  // The `false` turns parse exceptions off, so a reply with another kind of body can still be
  // examined.
  reply.json = nlohmann::json::parse(result->body, nullptr, false);
  return reply;
}

// For the calls without a body, which must name the form type themselves; for the others the
// client adds it with the body.
httplib::Headers WithToken(const std::string& token) { return {{"Content-Type", kFormType}, {"UserToken", token}}; }

// All five fields are sent even when empty, so a test can try an empty value by clearing one.
httplib::Params FormOf(const Account& account) {
  return {{"name", account.name},
          {"email", account.email},
          {"password", account.password},
          {"gender", account.gender},
          {"birthday", account.birthday}};
}

}  // namespace

Reply ServiceApi::Get(const std::string& path, const httplib::Headers& headers) {
  return Read(client_.Get(path, headers));
}

Reply ServiceApi::Post(const std::string& path, const httplib::Headers& headers, const std::string& body,
                       const std::string& content_type) {
  return Read(client_.Post(path, headers, body, content_type));
}

Reply ServiceApi::Put(const std::string& path, const httplib::Headers& headers, const std::string& body,
                      const std::string& content_type) {
  return Read(client_.Put(path, headers, body, content_type));
}

Reply ServiceApi::Delete(const std::string& path, const httplib::Headers& headers) {
  return Read(client_.Delete(path, headers));
}

Reply ServiceApi::PostForm(const std::string& path, const httplib::Headers& headers, const httplib::Params& form) {
  return Read(client_.Post(path, headers, form));
}

Reply ServiceApi::Authenticate(const std::string& email, const std::string& password) {
  return PostForm("/authenticate.json", {}, {{"email", email}, {"password", password}});
}

Reply ServiceApi::CreateUser(const Account& account) { return PostForm("/create-user.json", {}, FormOf(account)); }

Reply ServiceApi::UpdateUser(const std::string& token, const Account& account) {
  return PostForm("/update-user.json", {{"UserToken", token}}, FormOf(account));
}

Reply ServiceApi::Profile(const std::string& token) { return Get("/profile.json", WithToken(token)); }

Reply ServiceApi::Upload(const std::string& token, const std::string& record_json) {
  // The text is sent as given, without parsing, so a test may also upload a malformed record.
  return Post("/gambling.json", {{"UserToken", token}}, record_json, kFormType);
}

Reply ServiceApi::ListGames(const std::string& token) { return Get("/gambling.json", WithToken(token)); }

Reply ServiceApi::FetchGame(const std::string& token, const std::string& id) {
  // The id goes into the path unescaped: "7" asks for /gambling/7.json.
  return Get("/gambling/" + id + ".json", WithToken(token));
}

std::string ServiceApi::SignUp(const Account& account) {
  const Reply reply = CreateUser(account);
  // The token decides, not the status. `contains` is false for a body that is not a JSON object,
  // so that case ends here too, with the body in the message.
  if (!reply.json.contains("user_token")) throw std::runtime_error("sign-up failed: " + reply.text);
  return reply.json["user_token"].get<std::string>();
}

std::string ServiceApi::Save(const std::string& token, const std::string& record_json) {
  const Reply reply = Upload(token, record_json);
  // Checked before the id is read, since a refusal need not carry one.
  if (reply.status != 201) throw std::runtime_error("upload failed: " + reply.text);
  return reply.json["id"].get<std::string>();
}

std::string LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills this function's own struct instead of one shared by all threads. The text
  // takes 19 characters and its terminator, well within 32.
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

std::string SampleRecord(const std::string& slug) {
  // The two names are sides of two people each, and "player" 0 or 1 is a side's place in that
  // list. Each side wins one match, 12 to 7 and then 9 to 12. The slug is inserted unescaped, so a
  // quote in it would break the JSON.
  return R"({"game":")" + slug +
         R"(","type":"bestof","num_matches":3,"type_players":"doubles","num_players":4,)"
         R"("players":["Ana e Bia","Caio e Duda"],"matches":[)"
         R"({"time":"00:07:45","scores":[{"player":0,"points":12},{"player":1,"points":7}]},)"
         R"({"time":"00:03:02","scores":[{"player":0,"points":9},{"player":1,"points":12}]}]})";
}

}  // namespace tk::service::testing
