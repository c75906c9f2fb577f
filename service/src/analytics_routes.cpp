/*
 * Takes in analytics hits and serves the event counts as JSON. Collect applies the limit per
 * client address before it parses or stores, so a refused hit costs no database write.
 */
#include "analytics.h"
#include "clock.h"
#include "http_support.h"
#include "routes.h"

namespace tk::service {
namespace {

using nlohmann::json;

void Collect(const httplib::Request& req, httplib::Response& res, ServiceContext& context) {
  if (!context.analytics_hits.Allow(ClientAddress(req, context.trusted_proxy))) {
    return SendRetryLater(res, 429, 1, "Registros demais deste endereço. Tente novamente em instantes.");
  }
  AnalyticsStore& analytics = context.analytics;
  // Just the parser's complaint becomes a 400 with its own text; a failure while storing is not
  // caught here.
  try {
    analytics.Record(ParseAnalyticsHit(req.params), NowSeconds());
    SendMessage(res, 200, "Registrado.");
  } catch (const InvalidAnalyticsHit& invalid) {
    SendMessage(res, 400, invalid.what());
  }
}

void Summary(httplib::Response& res, AnalyticsStore& analytics) {
  // Starts as an array so that no events give [] and not null.
  json events = json::array();
  for (const EventCount& event : analytics.CountEvents()) {
    events.push_back(
        {{"category", event.category}, {"action", event.action}, {"label", event.label}, {"count", event.count}});
  }
  SendJson(res, 200, {{"events", std::move(events)}});
}

}  // namespace

void AddAnalyticsRoutes(httplib::Server& server, ServiceContext& context) {
  // The handlers keep references, so `context` must outlive their use by the server.
  AnalyticsStore& analytics = context.analytics;
  server.Post("/collect", [&](const auto& req, auto& res) { Collect(req, res, context); });
  server.Get("/analytics/summary.json", [&](const auto&, auto& res) { Summary(res, analytics); });
}

}  // namespace tk::service
