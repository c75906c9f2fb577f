#pragma once
// The address settings of the build (web service, sharing, banner feed, portal, store pages,
// suggestion mailbox, analytics and social endpoints), read from assets/config.json and
// overridable from the command line with --set KEY=VALUE.
//
//   AppConfig::Load();                       // after Assets::SetRoot
//   AppConfig::Override("VessoraRequestUrl", "http://127.0.0.1:8080");
//   std::string base = AppConfig::Get("VessoraRequestUrl");
// An unknown key reads as the empty text.
#include <string>
#include <string_view>

namespace Vessora::Tallykeep::V2 {

class AppConfig {
 public:
  // False (and an error line) when the file is missing or not a JSON object of texts.
  static bool Load();
  static void Override(std::string key, std::string value);
  static std::string Get(std::string_view key);
};

}  // namespace Vessora::Tallykeep::V2
