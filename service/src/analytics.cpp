/*
 * Turns the form fields of an analytics hit into an AnalyticsHit, stores hits and counts the
 * stored events. ParseAnalyticsHit does the checking and throws at the first bad field, with a
 * Portuguese text meant for the sender. Record stores what it is given without checking again, so
 * hits should come from the parser.
 */
#include "analytics.h"

#include <algorithm>
#include <array>

#include "text_checks.h"

namespace tk::service {
namespace {

// Measurement Protocol v1 hit types and its byte limits for the texts kept here.
constexpr std::array<std::string_view, 8> kHitTypes = {"pageview", "screenview", "event",     "transaction",
                                                       "item",     "social",     "exception", "timing"};
constexpr std::size_t kMaxIdBytes = 150;
constexpr std::size_t kMaxCategoryBytes = 150;
constexpr std::size_t kMaxActionOrLabelBytes = 500;

// A missing field and an empty one both give none; a text that is too long or not valid UTF-8
// throws. The limit counts bytes, not letters: "ção" takes 5.
std::optional<std::string> FieldText(const std::multimap<std::string, std::string>& fields, const std::string& key,
                                     std::size_t max_bytes) {
  const auto found = fields.find(key);
  if (found == fields.end() || found->second.empty()) return std::nullopt;
  if (found->second.size() > max_bytes || !IsValidUtf8(found->second)) {
    throw InvalidAnalyticsHit("Campo \"" + key + "\" inválido.");
  }
  return found->second;
}

std::string RequiredText(const std::multimap<std::string, std::string>& fields, const std::string& key,
                         std::size_t max_bytes) {
  auto text = FieldText(fields, key, max_bytes);
  if (!text) throw InvalidAnalyticsHit("Falta o campo \"" + key + "\".");
  return *text;
}

}  // namespace

AnalyticsHit ParseAnalyticsHit(const std::multimap<std::string, std::string>& fields) {
  // Compared as text, so "1.0" is refused as well as "2".
  if (RequiredText(fields, "v", kMaxIdBytes) != "1") throw InvalidAnalyticsHit("Versão do protocolo não suportada.");
  AnalyticsHit hit;
  hit.tracking_id = RequiredText(fields, "tid", kMaxIdBytes);
  hit.client_id = RequiredText(fields, "cid", kMaxIdBytes);
  hit.hit_type = RequiredText(fields, "t", kMaxIdBytes);
  // The match is exact, capitals included: "Event" is unknown.
  if (std::find(kHitTypes.begin(), kHitTypes.end(), hit.hit_type) == kHitTypes.end()) {
    throw InvalidAnalyticsHit("Tipo de hit desconhecido.");
  }
  // For other hit types these three stay unset, even when the sender filled them in, and are not
  // checked.
  if (hit.hit_type == "event") {
    hit.category = RequiredText(fields, "ec", kMaxCategoryBytes);
    hit.action = RequiredText(fields, "ea", kMaxActionOrLabelBytes);
    hit.label = FieldText(fields, "el", kMaxActionOrLabelBytes);
  }
  return hit;
}

void AnalyticsStore::Record(const AnalyticsHit& hit, std::int64_t received) {
  writes_.Run([&](Database& db) {
    db.Prepare(
          "INSERT INTO analytics_hits (received, tracking_id, client_id, hit_type, category, action, label) "
          "VALUES ($1, $2, $3, $4, $5, $6, $7)")
        .Bind(received, hit.tracking_id, hit.client_id, hit.hit_type, hit.category, hit.action, hit.label)
        .Run();
  });
}

std::vector<EventCount> AnalyticsStore::CountEvents() {
  auto db = reads_.Acquire();
  // Hits without a label are grouped under an empty one; FieldText turns an empty label into none,
  // so the two cannot be confused. The 3 in ORDER BY is the label column, which settles ties and
  // keeps the order steady between calls.
  auto select = db->Prepare(
      "SELECT category, action, coalesce(label, ''), count(*) AS n FROM analytics_hits WHERE hit_type = 'event' "
      "GROUP BY category, action, coalesce(label, '') ORDER BY n DESC, category, action, 3");
  std::vector<EventCount> counts;
  while (select.Step()) counts.push_back({select.Text(0), select.Text(1), select.Text(2), select.Int(3)});
  return counts;
}

}  // namespace tk::service
