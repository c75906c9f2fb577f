// One running service per test, in a fresh data folder.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "service_api.h"
#include "service_process.h"

namespace tk::service::testing {

class ServiceTest : public ::testing::Test {
 protected:
  std::string ServiceLog() const {
    std::ifstream log(data_.Path() / "service.log");
    return std::string(std::istreambuf_iterator<char>(log), {});
  }

  TempDir data_;
  ServiceProcess service_{data_.Path()};
  ServiceApi api_{service_.Client()};
};

// Every reply of the JSON endpoints says so in its content type.
inline void ExpectJson(const Reply& reply, int status) {
  EXPECT_EQ(reply.status, status) << reply.text;
  EXPECT_EQ(reply.content_type, "application/json; charset=utf-8");
  EXPECT_TRUE(reply.json.is_object()) << reply.text;
}

// A reply that only carries a text for the user.
inline void ExpectMessage(const Reply& reply, int status) {
  ExpectJson(reply, status);
  EXPECT_TRUE(reply.json.value("message", nlohmann::json()).is_string()) << reply.text;
}

}  // namespace tk::service::testing
