/*
 * Answers the HTTP requests of live tables: creating one, adding events, ending it, polling or
 * streaming its events, and the short link into the web app. A request's code passes through
 * LookUp, which also counts the misses of an address; the owner's requests reach it through
 * RequireOwner. A helper that returns an empty optional has already replied, so its handler must
 * return without writing to the response. Stored changes go to the hub, which wakes the followers'
 * streams.
 */
#include <algorithm>
#include <cctype>
#include <charconv>

#include "clock.h"
#include "http_support.h"
#include "live_stream.h"
#include "routes.h"

namespace tk::service {
namespace {

using nlohmann::json;

constexpr std::size_t kMaxEventBytes = 16 * 1024;
constexpr int kMaxEventDepth = 8;
constexpr std::int64_t kMaxSeq = std::int64_t{1} << 53;  // exact in every JSON reader
constexpr std::int64_t kEventsPerPage = 500;
// Wider than a real code on purpose of matching: a code in lower case or of the wrong length still
// reaches its handler, and LookUp answers it and counts it as a miss.
constexpr const char* kCodePattern = "([A-Za-z0-9]{1,16})";
constexpr const char* kUnknownTable = "Mesa ao vivo não encontrada.";
constexpr const char* kWrongKey = "Chave de dono da mesa inválida.";
constexpr const char* kEnded = "Esta mesa ao vivo já terminou.";

std::string CodeOf(const httplib::Request& req) {
  // Group 1 is the code in each route below, so a group added to a route must come after it.
  std::string code = req.matches[1];
  // The unsigned char parameter matters: toupper is undefined for a negative char.
  std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::toupper(c); });
  return code;
}

// A sequence number as a query or header gives it: none when absent, false when malformed.
bool ParseSeq(const std::string& text, std::int64_t& seq) {
  // Absent leaves the caller's value as it was; both callers start from 0, which means from the
  // first event.
  if (text.empty()) return true;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seq);
  // Comparing `end` refuses trailing text such as "12abc"; "-1" parses but fails the range, and a
  // number too large for 64 bits sets `error`.
  return error == std::errc() && end == text.data() + text.size() && seq >= 0 && seq <= kMaxSeq;
}

// The table the request names; none after replying 404, or 429 to an address that has tried
// too many codes that name no table (then even a good code waits, so guesses learn nothing).
std::optional<LiveTableState> LookUp(const httplib::Request& req, httplib::Response& res, ServiceContext& context,
                                     const TokenDigest* key = nullptr) {
  const std::string address = ClientAddress(req, context.trusted_proxy);
  // Tested before the store is asked, so that a waiting address gets the same reply for good and
  // bad codes.
  if (context.live.misses.Exhausted(address)) {
    SendRetryLater(res, 429, 5, "Mesas não encontradas demais deste endereço. Tente novamente em instantes.");
    return std::nullopt;
  }
  const std::string code = CodeOf(req);
  // A code that cannot exist, such as one with a 0 in it, costs no database read but still counts
  // as a miss.
  auto state = IsLiveCode(code) ? context.live.store.Find(code, key, NowSeconds()) : std::nullopt;
  if (!state) {
    // Called for its charge alone: this request still gets its 404, and the test above refuses a
    // later one. Codes that are found charge nothing.
    context.live.misses.Allow(address);
    SendMessage(res, 404, kUnknownTable);
  }
  return state;
}

// The owner's table; none after replying.
std::optional<TokenDigest> RequireOwner(const httplib::Request& req, httplib::Response& res, ServiceContext& context) {
  const auto key = DigestOfToken(req.get_header_value("Live-Owner-Key"));
  // Looked up even without a key, so an unknown table gives 404 and only an existing one gives
  // 403.
  const auto state = LookUp(req, res, context, key ? &*key : nullptr);
  if (!state) return std::nullopt;
  if (!state->owner) {
    SendMessage(res, 403, kWrongKey);
    return std::nullopt;
  }
  // Not empty here: Find reports an owner only when it was given a key.
  return key;
}

// Signing in is optional, but a UserToken that is sent must hold: a bad one is refused rather than
// giving a table without an account.
void Create(const httplib::Request& req, httplib::Response& res, ServiceContext& context) {
  std::optional<std::int64_t> user_id;
  if (req.has_header("UserToken")) {
    const auto user = RequireUser(req, res, context.accounts);
    if (!user) return;
    user_id = user->user_id;
  }
  // Charged after the account check, so a refused token does not use up the address's allowance.
  if (!context.live.creations.Allow(ClientAddress(req, context.trusted_proxy))) {
    return SendRetryLater(res, 429, 30, "Mesas ao vivo demais criadas deste endereço. Tente novamente em instantes.");
  }
  const NewLiveTable table = context.live.store.Create(user_id, NowSeconds());
  SendJson(res, 201, {{"code", table.code}, {"owner_key", table.owner_key}, {"url", "/mesa/" + table.code}});
}

// The event as stored and sent on: compact JSON on one line. None after replying.
std::optional<json> ParseEvent(const httplib::Request& req, httplib::Response& res) {
  if (req.body.size() > kMaxEventBytes) {
    SendMessage(res, 413, "Evento grande demais.");
    return std::nullopt;
  }
  bool too_deep = false;
  // With exceptions off, malformed text yields a discarded value, which fails the is_object test.
  // The callback drops parts nested too deep, and `|=` keeps the flag set for the rest of the
  // parse.
  json event = json::parse(
      req.body, [&](int depth, json::parse_event_t, json&) { return !(too_deep |= depth > kMaxEventDepth); }, false);
  const char* problem = nullptr;
  // Must come first: the parser may have left an object that merely lacks its deep parts, which
  // would otherwise pass as complete.
  if (too_deep) {
    problem = "Evento inválido: aninhado demais.";
  } else if (!event.is_object()) {
    problem = "Evento inválido: envie um objeto JSON.";
  } else if (!event.contains("seq") || !event["seq"].is_number_integer() || event["seq"].get<std::int64_t>() < 1 ||
             event["seq"].get<std::int64_t>() > kMaxSeq) {
    // This also refuses 1.0, which is a float, and an unsigned value beyond the signed range,
    // which turns negative in the conversion. `contains` is asked first because [] would insert a
    // missing seq.
    problem = "Evento inválido: seq deve ser um número inteiro positivo.";
  } else if (event.contains("type") && !event["type"].is_string()) {
    problem = "Evento inválido: type deve ser um texto.";
  }
  if (!problem) return event;
  SendMessage(res, 400, problem);
  return std::nullopt;
}

void Append(const httplib::Request& req, httplib::Response& res, ServiceContext& context) {
  const auto key = RequireOwner(req, res, context);
  if (!key) return;
  const auto event = ParseEvent(req, res);
  if (!event) return;
  const std::string code = CodeOf(req);
  // Charged per table only after the key and the event have passed, so requests without the
  // owner's key cannot use up the owner's allowance.
  if (!context.live.events.Allow(code)) {
    return SendRetryLater(res, 429, 1, "Eventos demais nesta mesa. Tente novamente em instantes.");
  }
  const std::int64_t seq = (*event)["seq"];
  const bool ends = event->value("type", json()) == "end";
  // The store checks the key and the state again, since the table may have ended or gone since
  // RequireOwner read it.
  switch (context.live.store.Append(code, *key, seq, event->dump(), ends, NowSeconds())) {
    case AppendResult::kStored:
      context.live.hub.Notify(code);
      return SendJson(res, 201, {{"message", "Evento recebido."}, {"seq", seq}});
    // A success, so that an owner who lost the first reply can resend. Only seq is compared, not
    // the body, and nobody is notified.
    case AppendResult::kRepeat:
      return SendJson(res, 200, {{"message", "Evento já recebido."}, {"seq", seq}});
    case AppendResult::kOutOfOrder:
      return SendMessage(res, 409, "Evento fora de ordem: a mesa já tem eventos depois deste.");
    case AppendResult::kFull:
      return SendMessage(res, 409, "Esta mesa ao vivo atingiu o limite de eventos.");
    case AppendResult::kEnded:
      return SendMessage(res, 410, kEnded);
    case AppendResult::kWrongKey:
      return SendMessage(res, 403, kWrongKey);
    case AppendResult::kUnknown:
      return SendMessage(res, 404, kUnknownTable);
  }
}

void End(const httplib::Request& req, httplib::Response& res, ServiceContext& context) {
  const auto key = RequireOwner(req, res, context);
  if (!key) return;
  const std::string code = CodeOf(req);
  const AppendResult result = context.live.store.End(code, *key, NowSeconds());
  if (result == AppendResult::kStored) context.live.hub.Notify(code);
  // Ending twice is a success too, so the request can be repeated.
  if (result == AppendResult::kStored || result == AppendResult::kEnded) {
    return SendMessage(res, 200, "Mesa ao vivo encerrada.");
  }
  SendMessage(res, result == AppendResult::kWrongKey ? 403 : 404,
              result == AppendResult::kWrongKey ? kWrongKey : kUnknownTable);
}

void Poll(const httplib::Request& req, httplib::Response& res, ServiceContext& context) {
  std::int64_t after = 0;
  if (!ParseSeq(req.get_param_value("after"), after)) return SendMessage(res, 400, "Parâmetro after inválido.");
  const auto state = LookUp(req, res, context);
  if (!state) return;
  // Read after the state: a table seen as ended takes no more events, so this read cannot miss a
  // late one. If it ends in between, the next poll says so.
  const auto events = context.live.store.EventsAfter(CodeOf(req), after, kEventsPerPage);
  // Ended only once this page holds the last of the events.
  const bool ended = state->end != LiveEnd::kOpen && events.size() < static_cast<std::size_t>(kEventsPerPage);
  std::string body = "{\"events\":[";
  // Each body is already JSON text and is joined as it is; the address comparison leaves out the
  // comma before the first.
  for (const LiveEvent& event : events) body += (&event == &events.front() ? "" : ",") + event.json;
  body += "],\"ended\":" + std::string(ended ? "true" : "false");
  if (ended) body += std::string(",\"reason\":\"") + (state->end == LiveEnd::kIdle ? "idle" : "owner") + "\"";
  res.status = 200;
  res.set_content(body + "}", kJsonType);
}

void Follow(const httplib::Request& req, httplib::Response& res, ServiceContext& context) {
  std::int64_t after = 0;
  const std::string resume =
      req.has_header("Last-Event-ID") ? req.get_header_value("Last-Event-ID") : req.get_param_value("last_event_id");
  // The header wins over the query, because a browser sends it when it reconnects, while the query
  // keeps its old value.
  if (!ParseSeq(resume, after)) return SendMessage(res, 400, "Last-Event-ID inválido.");
  if (!LookUp(req, res, context)) return;
  const std::string code = CodeOf(req);
  LiveHub::Refusal refusal = LiveHub::Refusal::kNone;
  auto seat = context.live.hub.Follow(code, refusal);
  if (refusal == LiveHub::Refusal::kTableFull) {
    return SendRetryLater(res, 429, 30, "Esta mesa já tem espectadores demais.");
  }
  if (!seat) return SendRetryLater(res, 503, 5, "O serviço está ocupado. Tente novamente em instantes.");
  // A front proxy must pass each event on at once rather than gather a buffer of them.
  res.set_header("X-Accel-Buffering", "no");
  // The stream owns the seat and lives as long as the provider that captures it. It is shared
  // because a std::function needs a copyable callable.
  auto stream = std::make_shared<FollowerStream>(context.live, code, after, std::move(seat));
  res.set_chunked_content_provider("text/event-stream",
                                   [stream](std::size_t, httplib::DataSink& sink) { return stream->Next(sink); });
}

// The short link a table's QR code and link carry: the web app in follower mode. The code goes
// on as matched (letters and digits only); the app looks it up.
void OpenInApp(const httplib::Request& req, httplib::Response& res) { res.set_redirect("/app/?mesa=" + CodeOf(req), 302); }

}  // namespace

// The handlers hold `context` by reference, so it must outlive the server. Paths are regular
// expressions, hence the escaped dots.
void AddLiveRoutes(httplib::Server& server, ServiceContext& context) {
  const std::string table = std::string("/live/") + kCodePattern;
  server.Post("/live.json", [&](const httplib::Request& req, httplib::Response& res) { Create(req, res, context); });
  server.Post(table + R"(/events\.json)",
              [&](const httplib::Request& req, httplib::Response& res) { Append(req, res, context); });
  server.Get(table + R"(/events\.json)",
             [&](const httplib::Request& req, httplib::Response& res) { Poll(req, res, context); });
  server.Get(table + "/events", [&](const httplib::Request& req, httplib::Response& res) { Follow(req, res, context); });
  server.Get(std::string("/mesa/") + kCodePattern, OpenInApp);
  server.Delete(table + R"(\.json)", [&](const httplib::Request& req, httplib::Response& res) { End(req, res, context); });
}

}  // namespace tk::service
