#pragma once
// Analytics event hits, sent as Measurement Protocol v1 forms to a collection address.
//
//   AnalyticsClient analytics(HttpClient::Shared(), config.analyticsUrl, config.trackingId,
//                             dataFolder / "analytics-client-id");
//   analytics.LogEvent("Menu", "Clique", "Sobre o Tallykeep");
//   analytics.LogEvent("No Jogo", "Voltar ao Jogo", std::nullopt);   // no label sent
//
// Contract:
// - LogEvent never blocks: the hit is a POST of v=1, tid, cid, t=event, ec, ea and, only when
//   a label is given (empty included), el, completed by a later HttpClient::Poll.
// - A hit that cannot be sent (transport failure or a status of 300 or above) is dropped with
//   an error log line; nothing is retried. Hits still in flight when the client is destroyed
//   are dropped silently.
// - With an empty collection address every hit is one plain log line and nothing is sent.
// - The client id is a random UUID kept in the file at clientIdPath, read or created by the
//   constructor, so it stays the same across runs and survives sign-out. When the file
//   cannot be written the id lasts for this run only (an error log line says so).
#include <filesystem>
#include <optional>
#include <string>

#include "platform/net/http_client.h"
#include "platform/net/request_group.h"

namespace platform {

class AnalyticsClient {
 public:
  AnalyticsClient(HttpClient& http, std::string collectUrl, std::string trackingId,
                  std::filesystem::path clientIdPath);

  void LogEvent(std::string category, std::string action, std::optional<std::string> label);

  const std::string& ClientId() const { return clientId_; }

 private:
  RequestGroup requests_;
  std::string collectUrl_;
  std::string trackingId_;
  std::string clientId_;
};

}  // namespace platform
