#pragma once
// The app executable against a service of its own, each with a fresh data folder.
//
//   AppAgainstService f;
//   auto run = f.Run("waitfor Começar 20\n...");
#include <filesystem>
#include <string>

#include "service_process.h"
#include "support/app_process.h"

namespace e2e_test {

struct AppAgainstService {
  tk::service::testing::TempDir serviceData;
  tk::service::testing::TempDir appData;
  tk::service::testing::ServiceProcess service{serviceData.Path()};
  std::string base = "http://127.0.0.1:" + std::to_string(service.Port());

  test_support::AppRun Run(const std::string& script, std::filesystem::path killWhenExists = {}) {
    return test_support::RunApp({.dataDir = appData.Path(), .serviceUrl = base, .script = script,
                                 .killWhenExists = std::move(killWhenExists)});
  }
};

}  // namespace e2e_test
