#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>
#include <string_view>

#include "clock.h"
#include "game_catalogue.h"
#include "game_record.h"
#include "http_support.h"
#include "kept_body.h"
#include "routes.h"

namespace tk::service {
namespace {

using nlohmann::json;

constexpr const char* kGameNotFound = "Jogo não encontrado.";
constexpr const char* kNoGames = "Você ainda não tem nenhum jogo salvo.";
constexpr std::int64_t kMaxPage = 500;

std::string DisplayName(const std::string& slug) { return std::string(DisplayNameOfSlug(slug).value_or(slug)); }

json MatchJson(const MatchRecord& match, const std::vector<std::string>& players) {
  json scores = json::array();
  for (const ScoreRecord& score : match.scores) {
    scores.push_back({{"player_name", players.at(static_cast<std::size_t>(score.player))},
                      {"points", std::to_string(score.points)}});
  }
  json reply = {{"scores", std::move(scores)}};
  if (match.time) reply["time"] = *match.time;
  return reply;
}

// The body read whole, whatever its label; none after replying when it is too large or cut off.
std::optional<std::string> ReadBody(const httplib::Request& req, httplib::Response& res,
                                    const httplib::ContentReader& read_body) {
  if (req.is_multipart_form_data()) {
    SendMessage(res, 415, "Envie o jogo como texto JSON.");
    return std::nullopt;
  }
  std::string body;
  const bool complete = read_body([&](const char* data, std::size_t size) {
    body.append(data, size);
    return true;
  });
  if (!complete) {
    SendMessage(res, res.status == 413 ? 413 : 400, "Corpo da requisição grande demais ou incompleto.");
    return std::nullopt;
  }
  return body;
}

// The client's own id of the game, which makes a repeated upload harmless: 1 to 64 letters,
// digits and hyphens. None when absent; `valid` false when present but malformed.
std::optional<std::string> IdempotencyKey(const httplib::Request& req, bool& valid) {
  valid = true;
  if (!req.has_header("Idempotency-Key")) return std::nullopt;
  std::string key = req.get_header_value("Idempotency-Key");
  valid = !key.empty() && key.size() <= 64 && std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
  });
  return key;
}

// The app labels the JSON body as a form; the body is read as JSON whatever its label. The
// handler reads the raw body itself, because the library would refuse a form-labelled body
// above 8 KiB, and long games are bigger than that.
void Upload(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read_body,
            ServiceContext& context) {
  const auto body = ReadBody(req, res, read_body);
  if (!body) return;
  const auto owner = RequireUser(req, res, context.accounts);
  if (!owner) return;
  bool key_valid = true;
  const auto key = IdempotencyKey(req, key_valid);
  if (!key_valid) return SendMessage(res, 400, "Cabeçalho Idempotency-Key inválido.");
  try {
    const GameRecord record = ParseGameRecord(*body);
    const std::int64_t id = context.games.Save(owner->user_id, record, NowSeconds(), key);
    SendJson(res, 201, {{"message", "Jogo salvo."}, {"id", std::to_string(id)}});
  } catch (const InvalidGameRecord& invalid) {
    SendMessage(res, 400, invalid.what());
  }
}

std::int64_t IdOfPath(const httplib::Request& req) {
  // The route admits at most 18 digits, which always fit.
  const std::string digits = req.matches[1].str();
  std::int64_t id = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), id);
  return id;
}

void Replace(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read_body,
             ServiceContext& context) {
  const auto body = ReadBody(req, res, read_body);
  if (!body) return;
  const auto owner = RequireUser(req, res, context.accounts);
  if (!owner) return;
  try {
    const GameRecord record = ParseGameRecord(*body);
    const std::int64_t id = IdOfPath(req);
    if (!context.games.Replace(owner->user_id, id, record)) return SendMessage(res, 404, kGameNotFound);
    SendJson(res, 200, {{"message", "Jogo atualizado."}, {"id", std::to_string(id)}});
  } catch (const InvalidGameRecord& invalid) {
    SendMessage(res, 400, invalid.what());
  }
}

// A JSON string as nlohmann writes it: stored texts are checked UTF-8, so only quotes,
// backslashes and control characters need its escapes.
void AppendJsonString(std::string& out, std::string_view text) {
  if (std::none_of(text.begin(), text.end(),
                   [](char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; })) {
    out += '"';
    out += text;
    out += '"';
    return;
  }
  out += json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Written straight into one string: for a long history, building a document of a thousand
// objects and dumping it took most of the request's time.
std::string HistoryText(const std::vector<GameSummary>& games) {
  constexpr std::size_t kBytesPerGame = 80;
  std::string body;
  body.reserve(16 + games.size() * kBytesPerGame);
  // The keys in the order nlohmann's sorted objects gave them.
  body += "{\"gamblings\":[";
  for (const GameSummary& game : games) {
    if (&game != &games.front()) body += ',';
    body += "{\"created\":";
    AppendJsonString(body, FormatLocalTime(game.created));
    body += ",\"game_name\":";
    AppendJsonString(body, DisplayName(game.game));
    body += ",\"id\":\"";
    body += std::to_string(game.id);
    body += "\"}";
  }
  body += "]}";
  return body;
}

// A kept body goes out as it is, shared with the cache, instead of a copy per reply.
void SendKept(httplib::Response& res, std::shared_ptr<const KeptBody> body) {
  res.status = 200;
  res.set_header("Vary", "Accept-Encoding");
  const std::size_t size = body->Text().size();
  res.set_content_provider(size, kJsonType,
                           [body = std::move(body)](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                             const KeptBody::Sending sending(*body);
                             sink.write(body->Text().data() + offset, length);
                             return true;
                           });
}

// ?limit=N (1..500) and ?before=ID; none for a request without either, which gets the whole list.
std::optional<ListPage> PageOf(const httplib::Request& req, bool& valid) {
  valid = true;
  if (!req.has_param("limit") && !req.has_param("before")) return std::nullopt;
  auto number = [&](const char* name, std::int64_t low, std::int64_t high) -> std::optional<std::int64_t> {
    const std::string text = req.get_param_value(name);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
      return std::nullopt;
    }
    return value;
  };
  ListPage page{kMaxPage, std::nullopt};
  if (req.has_param("limit")) {
    const auto limit = number("limit", 1, kMaxPage);
    valid = limit.has_value();
    page.limit = static_cast<std::size_t>(limit.value_or(0));
  }
  if (req.has_param("before")) {
    page.before = number("before", 1, 999'999'999'999'999'999);
    valid = valid && page.before.has_value();
  }
  return page;
}

void List(const httplib::Request& req, httplib::Response& res, ServiceContext& context) {
  const auto owner = RequireUser(req, res, context.accounts);
  if (!owner) return;
  bool page_valid = true;
  const auto page = PageOf(req, page_valid);
  if (!page_valid) return SendMessage(res, 400, "Parâmetros limit ou before inválidos.");
  if (page) {
    const auto games = context.games.ListPageOf(owner->user_id, *page);
    if (!games) return SendMessage(res, 404, kGameNotFound);
    if (games->empty() && !page->before) return SendMessage(res, 404, kNoGames);
    res.status = 200;
    return res.set_content(HistoryText(*games), kJsonType);
  }
  auto body = context.history.Find(owner->user_id, owner->games_version);
  if (!body) {
    // Read after the version, so the list is at least as new as the version it is kept under.
    const auto games = context.games.List(owner->user_id);
    if (games.empty()) return SendMessage(res, 404, kNoGames);
    body = std::make_shared<const KeptBody>(HistoryText(games));
    context.history.Keep(owner->user_id, owner->games_version, body);
  }
  // A tenth of the bytes for clients that take it (browsers do), compressed once per version.
  if (AcceptsEncoding(req, "gzip")) {
    body = context.history.Gzipped(owner->user_id, owner->games_version, body);
    res.set_header("Content-Encoding", "gzip");
  }
  SendKept(res, std::move(body));
}

void Fetch(const httplib::Request& req, httplib::Response& res, ServiceContext& context) {
  const auto owner = RequireUser(req, res, context.accounts);
  if (!owner) return;
  const std::int64_t id = IdOfPath(req);
  // Another user's game is answered exactly like a game that does not exist.
  const auto stored = context.games.Find(owner->user_id, id);
  if (!stored) return SendMessage(res, 404, kGameNotFound);
  const GameRecord& record = stored->record;
  json matches = json::array();
  for (const MatchRecord& match : record.matches) matches.push_back(MatchJson(match, record.players));
  SendJson(res, 200,
           {{"gambling",
             {{"id", std::to_string(id)},
              {"game", record.game},
              {"game_name", DisplayName(record.game)},
              {"type", record.type},
              {"type_players", record.type_players},
              {"created", FormatLocalTime(stored->created)},
              {"matches", std::move(matches)}}}});
}

}  // namespace

void AddGameRoutes(httplib::Server& server, ServiceContext& context) {
  server.Post("/gambling.json", [&](const httplib::Request& req, httplib::Response& res,
                                    const httplib::ContentReader& read_body) { Upload(req, res, read_body, context); });
  server.Get("/gambling.json", [&](const auto& req, auto& res) { List(req, res, context); });
  server.Get(R"(/gambling/(\d{1,18})\.json)", [&](const auto& req, auto& res) { Fetch(req, res, context); });
  server.Put(R"(/gambling/(\d{1,18})\.json)", [&](const httplib::Request& req, httplib::Response& res,
                                                  const httplib::ContentReader& read_body) {
    Replace(req, res, read_body, context);
  });
}

}  // namespace tk::service
