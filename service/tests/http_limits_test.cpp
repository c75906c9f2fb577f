/*
 * Probes the edges of the service as a process: oversized requests, unknown addresses, a restart,
 * a database it must not open and a port already taken. Refusals are followed by an ordinary
 * request to show that the service still answers. The start-up tests rely on the ServiceProcess
 * constructor throwing when the service does not come up.
 */
#include <sqlite3.h>

#include "postgres_cluster.h"
#include "service_fixture.h"

namespace tk::service::testing {
namespace {

using HttpLimitsTest = ServiceTest;

TEST_F(HttpLimitsTest, OversizedRequestsAreRefusedAndTheServiceStaysUp) {
  const std::string token = api_.SignUp({});
  const std::string big_body(2 * 1024 * 1024, ' ');
  httplib::Headers many_headers = {{"UserToken", token}};
  for (int i = 0; i < 100; ++i) many_headers.emplace("X-Filler-" + std::to_string(i), "x");
  struct Case {
    const char* what;
    // Stored as a call so that each request is sent inside the loop, under its own trace. The
    // lambdas refer to the locals above, which outlive them.
    std::function<Reply()> send;
    int status;
  };
  const Case cases[] = {
      {"an upload over 1 MiB", [&] { return api_.Upload(token, big_body); }, 413},
      {"a form over 8 KiB",
       [&] {
         return api_.PostForm("/authenticate.json", {}, {{"email", std::string(10000, 'a')}});
       },
       413},
      {"a header line over 8 KiB",
       [&] {
         return api_.Get("/profile.json", {{"UserToken", token}, {"X-Big", std::string(9000, 'x')}});
       },
       400},
      {"too many headers", [&] { return api_.Get("/profile.json", many_headers); }, 431},
      {"a path over 8 KiB", [&] { return api_.Get("/" + std::string(9000, 'a')); }, 414},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Reply reply = c.send();
    EXPECT_EQ(reply.status, c.status) << reply.text;
    // A refusal may come with no body at all, but if there is one it has to be JSON with a
    // message.
    if (!reply.text.empty()) {
      EXPECT_TRUE(reply.json.contains("message")) << reply.text;
    }
    // 404 is the normal answer for a user without games. It shows that the service is up, still
    // knows the token and stored nothing.
    ExpectMessage(api_.ListGames(token), 404);
  }
}

TEST_F(HttpLimitsTest, AnUnknownAddressGetsAJsonNotFound) {
  ExpectMessage(api_.Get("/nothing-here.json"), 404);
  ExpectMessage(api_.Post("/profile.json", {}, "", "text/plain"), 404);
}

TEST_F(HttpLimitsTest, ARestartOnTheSameDataFolderKeepsAccountsTokensAndGames) {
  const std::string token = api_.SignUp({});
  const std::string id = api_.Save(token, SampleRecord());
  const std::string before = api_.FetchGame(token, id).text;
  // The first process must be gone before another opens the same folder.
  ASSERT_EQ(service_.Stop(), 0) << ServiceLog();

  ServiceProcess restarted(data_.Path());
  ServiceApi api(restarted.Client());
  EXPECT_EQ(api.Profile(token).status, 200);
  EXPECT_TRUE(api.Authenticate("ana@example.com", "segredo1").json.contains("user_token"));
  EXPECT_EQ(api.FetchGame(token, id).text, before);
  EXPECT_EQ(api.ListGames(token).json["gamblings"].size(), 1u);
  // Signing up with the same default details must now clash with the account made before the
  // restart.
  EXPECT_EQ(api.CreateUser({}).json["message"], nlohmann::json({{"email", {"Este e-mail já está cadastrado."}}}));
}

TEST(ServiceStart, ADatabaseFromANewerServiceIsLeftAlone) {
  TempDir data;
  // The version mark goes where the tested backend keeps it: a table on PostgreSQL, the file's
  // `user_version` on SQLite.
  if (const auto url = TestDatabaseUrl(data.Path())) {
    PostgresCluster::Execute(*url, "CREATE TABLE schema_version (version INTEGER NOT NULL);"
                                   "INSERT INTO schema_version VALUES (99)");
  } else {
    sqlite3* db = nullptr;
    // Opening creates the file, so the service finds an existing database on its first start.
    ASSERT_EQ(sqlite3_open((data.Path() / "tallykeep.sqlite3").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  EXPECT_THROW(ServiceProcess service(data.Path()), std::runtime_error);
}

TEST_F(HttpLimitsTest, ASecondServiceCannotTakeTheSamePort) {
  TempDir other;
  // The second service gets its own data folder, leaving the port as the only thing the two share.
  EXPECT_THROW(ServiceProcess second(other.Path(), "127.0.0.1:" + std::to_string(service_.Port())), std::runtime_error);
  // A well-formed but unknown token gets 401, so the first service is still answering.
  ExpectMessage(api_.ListGames(std::string(64, 'a')), 401);
}

}  // namespace
}  // namespace tk::service::testing
