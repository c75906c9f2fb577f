/*
 * Sends analytics events as form posts and keeps the client id that ties them to one installation.
 * The constructor reads the id from its file, or creates and saves a new one, before any event can
 * be logged. Each event then either becomes a log line or goes out through the request group,
 * whose reply is only checked for failure.
 */
#include "platform/services/analytics_client.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <regex>
#include <system_error>

#include "platform/core/log.h"
#include "platform/data/files.h"

namespace platform {
namespace {

std::string NewUuidV4() {
  std::random_device random;
  // Draws int because the standard does not allow character types for this distribution.
  std::uniform_int_distribution<int> byte(0, 255);
  unsigned char bytes[16];
  for (unsigned char& b : bytes) b = static_cast<unsigned char>(byte(random));
  // Keeps the low four random bits and fixes the high ones: 0xA7 becomes 0x47.
  bytes[6] = (bytes[6] & 0x0F) | 0x40;  // version 4
  bytes[8] = (bytes[8] & 0x3F) | 0x80;  // RFC 4122 variant
  // 36 characters plus the terminating null.
  char text[37];
  std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
  return text;
}

bool IsUuid(const std::string& text) {
  // Accepts lowercase hex only, which is what NewUuidV4 prints; an id edited to uppercase is
  // treated as absent and replaced.
  static const std::regex kUuid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
  return std::regex_match(text, kUuid);
}

std::optional<std::string> ReadClientId(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::string text;
  if (!(file >> text) || !IsUuid(text)) return std::nullopt;
  return text;
}

// Written atomically and private to the user (0600), so a crash never leaves half an id.
bool WriteClientId(const std::filesystem::path& path, const std::string& id) {
  // Taking an error code keeps directory creation from throwing; the outcome reported is that of
  // the write alone.
  std::error_code error;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  return WriteFileAtomically(path, id + "\n", 0600);
}

std::string LoadOrCreateClientId(const std::filesystem::path& path) {
  if (auto id = ReadClientId(path)) return *id;
  std::string id = NewUuidV4();
  if (!WriteClientId(path, id)) Log::Error("Analytics client id could not be saved in " + path.string());
  return id;
}

std::string Describe(const std::string& category, const std::string& action, const std::optional<std::string>& label) {
  std::string text = "Analytics event: category \"" + category + "\", action \"" + action + "\"";
  if (label) text += ", label \"" + *label + "\"";
  return text;
}

}  // namespace

AnalyticsClient::AnalyticsClient(HttpClient& http, std::string collectUrl, std::string trackingId,
                                 std::filesystem::path clientIdPath)
    : requests_(http),
      collectUrl_(std::move(collectUrl)),
      trackingId_(std::move(trackingId)),
      clientId_(LoadOrCreateClientId(clientIdPath)) {}

void AnalyticsClient::LogEvent(std::string category, std::string action, std::optional<std::string> label) {
  if (collectUrl_.empty()) {
    Log::Info(Describe(category, action, label));
    return;
  }
  HttpFields fields = {{"v", "1"}, {"tid", trackingId_}, {"cid", clientId_}, {"t", "event"},
                       {"ec", std::move(category)}, {"ea", std::move(action)}};
  // An empty label is still a label and sends an empty el, whereas nullopt leaves the field out.
  if (label) fields.emplace_back("el", std::move(*label));

  HttpRequest request;
  request.method = "POST";
  request.url = collectUrl_;
  request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
  request.body = FormEncode(fields);
  // The callback captures nothing, so it does not depend on the client or the event's strings.
  requests_.Send(std::move(request), [](HttpResponse reply) {
    // Checked first, so a transport failure is logged with its own text and not by status.
    if (reply.networkError) {
      Log::Error("Analytics hit dropped: " + reply.error);
    } else if (reply.status >= 300) {
      Log::Error("Analytics hit dropped: status " + std::to_string(reply.status));
    }
  });
}

}  // namespace platform
