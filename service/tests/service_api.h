// The requests the app sends, with the headers it sends (every request is labelled as a form,
// the upload included), and the replies read back as JSON.
#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string>

namespace tk::service::testing {

struct Reply {
  int status = 0;
  std::string content_type;
  std::string text;
  nlohmann::json json;  // discarded when the body is not JSON
  std::string retry_after;
  std::string cache_control;
  std::string content_type_options;
};

struct Account {
  std::string name = "Ana Souza";
  std::string email = "ana@example.com";
  std::string password = "segredo1";
  std::string gender = "Feminino";
  std::string birthday = "0000-00-00";
};

class ServiceApi {
 public:
  explicit ServiceApi(httplib::Client client) : client_(std::move(client)) {}

  Reply Authenticate(const std::string& email, const std::string& password);
  Reply CreateUser(const Account& account);
  Reply UpdateUser(const std::string& token, const Account& account);
  Reply Profile(const std::string& token);
  Reply Upload(const std::string& token, const std::string& record_json);
  Reply ListGames(const std::string& token);
  Reply FetchGame(const std::string& token, const std::string& id);

  // Creates the account and gives its token.
  std::string SignUp(const Account& account);
  // Uploads and gives the new game's id.
  std::string Save(const std::string& token, const std::string& record_json);

  Reply Get(const std::string& path, const httplib::Headers& headers = {});
  Reply Post(const std::string& path, const httplib::Headers& headers, const std::string& body,
             const std::string& content_type);
  Reply Put(const std::string& path, const httplib::Headers& headers, const std::string& body,
            const std::string& content_type);
  Reply Delete(const std::string& path, const httplib::Headers& headers);
  Reply PostForm(const std::string& path, const httplib::Headers& headers, const httplib::Params& form);

 private:
  httplib::Client client_;
};

// The current time as the service writes dates: "yyyy-MM-dd HH:mm:ss", local time. Texts of
// this form order as their dates do.
std::string LocalNow();

// A finished game record in the app's JSON form: Truco, best of 3, two pairs, two matches.
std::string SampleRecord(const std::string& slug = "truco");

}  // namespace tk::service::testing
