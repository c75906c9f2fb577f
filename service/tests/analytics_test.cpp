/*
 * Posts hits to /collect as form fields and reads the totals back from /analytics/summary.json.
 * Both tests start from the same valid event: the first sends several hits and compares the whole
 * list of totals, the second spoils one field at a time and expects a 400 and no totals at all.
 */
#include "service_fixture.h"

namespace tk::service::testing {
namespace {

using nlohmann::json;

httplib::Params Event(const std::string& category, const std::string& action, const std::string& label) {
  httplib::Params hit = {{"v", "1"},     {"tid", "UA-000000-1"}, {"cid", "5f3c1a2e"},
                         {"t", "event"}, {"ec", category},       {"ea", action}};
  // An empty label leaves the field out of the hit; the summary then shows the event with label
  // "".
  if (!label.empty()) hit.emplace("el", label);
  return hit;
}

using AnalyticsTest = ServiceTest;

TEST_F(AnalyticsTest, EventsAreCountedByCategoryActionAndLabel) {
  for (int i = 0; i < 3; ++i) ExpectMessage(api_.PostForm("/collect", {}, Event("Login", "Clicou", "Entrar")), 200);
  ExpectMessage(api_.PostForm("/collect", {}, Event("Login", "Preencheu", "E-mail")), 200);
  ExpectMessage(api_.PostForm("/collect", {}, Event("Cadastre-se", "Entrar com Facebook", "")), 200);
  // A pageview is accepted as well but adds no entry, as the exact comparison below shows.
  ExpectMessage(
      api_.PostForm("/collect", {}, {{"v", "1"}, {"tid", "UA-000000-1"}, {"cid", "5f3c1a2e"}, {"t", "pageview"}}), 200);

  const Reply summary = api_.Get("/analytics/summary.json");
  ExpectJson(summary, 200);
  // Order matters here: the count of 3 comes first, and of the two counts of 1 Cadastre-se stands
  // before Login although it was sent later.
  EXPECT_EQ(summary.json["events"], json::parse(R"([
      {"category":"Login","action":"Clicou","label":"Entrar","count":3},
      {"category":"Cadastre-se","action":"Entrar com Facebook","label":"","count":1},
      {"category":"Login","action":"Preencheu","label":"E-mail","count":1}])"));
}

TEST_F(AnalyticsTest, AHitThatIsNotMeasurementProtocolV1IsRefused) {
  const auto without = [](const char* key) {
    httplib::Params hit = Event("Menu", "Clique", "Sair");
    hit.erase(key);
    return hit;
  };
  const auto with = [](const char* key, std::string value) {
    httplib::Params hit = Event("Menu", "Clique", "Sair");
    // Params is a multimap, so emplace alone would add a second value beside the old one.
    hit.erase(key);
    hit.emplace(key, std::move(value));
    return hit;
  };
  const std::pair<const char*, httplib::Params> cases[] = {
      {"no version", without("v")},
      {"version 2", with("v", "2")},
      {"no tracking id", without("tid")},
      {"no client id", without("cid")},
      {"an unknown hit type", with("t", "click")},
      {"an event without category", without("ec")},
      {"an event without action", without("ea")},
      {"an action over 500 bytes", with("ea", std::string(501, 'a'))},
      {"a label that is not UTF-8", with("el", "Sa\xffir")},
  };
  for (const auto& [what, hit] : cases) {
    SCOPED_TRACE(what);
    ExpectMessage(api_.PostForm("/collect", {}, hit), 400);
  }
  // Read once after the loop: none of the nine refused hits may have been counted.
  EXPECT_EQ(api_.Get("/analytics/summary.json").json["events"], json::array());
}

}  // namespace
}  // namespace tk::service::testing
