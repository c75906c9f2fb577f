#pragma once
// One setting of config.json replaced while the object lives (a real app id, an address).
//
//   test_support::ConfigOverride appId("FacebookAppId", "1234567890123");
#include <string>

#include "core/app_config.h"

namespace test_support {

class ConfigOverride {
 public:
  ConfigOverride(std::string key, const std::string& value)
      : key_(std::move(key)), saved_(Vessora::Tallykeep::V2::AppConfig::Get(key_)) {
    Vessora::Tallykeep::V2::AppConfig::Override(key_, value);
  }
  ~ConfigOverride() { Vessora::Tallykeep::V2::AppConfig::Override(key_, saved_); }
  ConfigOverride(const ConfigOverride&) = delete;
  ConfigOverride& operator=(const ConfigOverride&) = delete;

 private:
  std::string key_;
  std::string saved_;
};

// An app id that the social network could know.
inline constexpr const char* kRealSocialAppId = "1234567890123";

}  // namespace test_support
