#include <algorithm>
#include <charconv>
#include <memory>
#include <string_view>

#include "clock.h"
#include "game_catalogue.h"
#include "game_record.h"
#include "http_support.h"
#include "routes.h"

namespace tk::service {
namespace {

using nlohmann::json;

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

// The app labels the JSON body as a form; the body is read as JSON whatever its label. The
// handler reads the raw body itself, because the library would refuse a form-labelled body
// above 8 KiB, and long games are bigger than that.
void Upload(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read_body,
            ServiceContext& context) {
  if (req.is_multipart_form_data()) return SendMessage(res, 415, "Envie o jogo como texto JSON.");
  std::string body;
  const bool complete = read_body([&](const char* data, std::size_t size) {
    body.append(data, size);
    return true;
  });
  if (!complete) {
    return SendMessage(res, res.status == 413 ? 413 : 400, "Corpo da requisição grande demais ou incompleto.");
  }
  const auto user = RequireUser(req, res, context.accounts);
  if (!user) return;
  try {
    const GameRecord record = ParseGameRecord(body);
    const std::int64_t id = context.games.Save(*user, record, NowSeconds());
    context.history.Forget(*user);
    SendJson(res, 201, {{"message", "Jogo salvo."}, {"id", std::to_string(id)}});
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

void List(const httplib::Request& req, httplib::Response& res, ServiceContext& context) {
  const auto user = RequireUser(req, res, context.accounts);
  if (!user) return;
  const std::uint64_t generation = context.history.Generation(*user);
  auto body = context.history.Find(*user);
  if (!body) {
    const auto games = context.games.List(*user);
    if (games.empty()) return SendMessage(res, 404, "Você ainda não tem nenhum jogo salvo.");
    body = std::make_shared<const std::string>(HistoryText(games));
    context.history.Keep(*user, generation, body);
  }
  res.status = 200;
  res.set_content(*body, "application/json; charset=utf-8");
}

void Fetch(const httplib::Request& req, httplib::Response& res, ServiceContext& context) {
  const auto user = RequireUser(req, res, context.accounts);
  if (!user) return;
  // The route admits at most 18 digits, which always fit.
  const std::string digits = req.matches[1].str();
  std::int64_t id = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), id);
  // Another user's game is answered exactly like a game that does not exist.
  const auto stored = context.games.Find(*user, id);
  if (!stored) return SendMessage(res, 404, "Jogo não encontrado.");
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
}

}  // namespace tk::service
