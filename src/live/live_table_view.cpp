/*
 * Replays the owner's numbered events onto one shared game record. Apply filters by number and by
 * end, ApplyBody picks the handler, and the handlers for matches, cuts and points check the event
 * against the current state before they change anything. From a start until an end by the game,
 * the record holds confirmed_ matches followed by exactly one open match; the handlers count on
 * this shape when they index with confirmed_ or take back().
 */
#include "live/live_table_view.h"

#include <type_traits>
#include <utility>

namespace Vessora::Tallykeep::V2 {

LiveTableView::LiveTableView() : record_(std::make_shared<Gambling>()) {}

bool LiveTableView::Apply(const LiveEvent& event) {
  if (event.seq <= lastSeq_ || end_) return false;
  // The number is used up even when the body is then refused, so sending that event again changes
  // nothing.
  lastSeq_ = event.seq;
  return ApplyBody(event.body);
}

bool LiveTableView::ApplyBody(const LiveEventBody& body) {
  if (const auto* end = std::get_if<LiveEnd>(&body)) return Finish(*end);
  if (const auto* start = std::get_if<LiveStart>(&body)) return Start(*start);
  // Before a start the record has no open match, and SetPoints would call back() on an empty list.
  if (!started_) return false;
  return std::visit(
      [this](const auto& part) {
        using Part = std::decay_t<decltype(part)>;
        if constexpr (std::is_same_v<Part, LiveMatch>) return SetMatch(part);
        else if constexpr (std::is_same_v<Part, LiveMatchCount>) return Cut(part);
        else if constexpr (std::is_same_v<Part, LivePoints>) return SetPoints(part);
        else if constexpr (std::is_same_v<Part, LiveClock>) {
          clock_ = part;
          return true;
        } else {
          return false;  // an unknown type; start and end are applied above
        }
      },
      body);
}

int LiveTableView::Groups() const { return static_cast<int>(record_->players.size()); }

std::shared_ptr<Match> LiveTableView::OpenMatch(std::vector<int> points) const {
  auto match = std::make_shared<Match>();
  // Missing points become zero, so an empty list opens a match at zero for all groups.
  points.resize(static_cast<std::size_t>(Groups()), 0);
  for (int group = 0; group < Groups(); ++group) {
    auto score = std::make_shared<Score>();
    score->player = group;
    score->points = points[static_cast<std::size_t>(group)];
    match->scores.push_back(std::move(score));
  }
  return match;
}

bool LiveTableView::Start(const LiveStart& start) {
  *record_ = start.record;
  record_->matches.clear();
  confirmed_ = 0;
  initialValue_ = start.initial_value;
  clock_ = {};
  started_ = true;
  record_->matches.push_back(OpenMatch({}));
  return true;
}

bool LiveTableView::SetMatch(const LiveMatch& event) {
  if (event.index < 0 || static_cast<std::size_t>(event.index) > confirmed_) return false;
  if (static_cast<int>(event.match.scores.size()) != Groups()) return false;
  auto match = std::make_shared<Match>(event.match);
  auto& matches = record_->matches;
  const auto at = static_cast<std::size_t>(event.index);
  if (at < confirmed_) {
    matches[at] = std::move(match);
    return true;
  }
  // With confirmed_ at 2 the list is two matches and the open one: inserting at 2 pushes the open
  // match to position 3, where a fresh one then replaces it.
  matches.insert(matches.begin() + static_cast<std::ptrdiff_t>(at), std::move(match));
  ++confirmed_;
  // A new match opens with no points.
  matches.back() = OpenMatch({});
  return true;
}

bool LiveTableView::Cut(const LiveMatchCount& cut) {
  if (cut.count < 0 || static_cast<std::size_t>(cut.count) > confirmed_) return false;
  const auto count = static_cast<std::size_t>(cut.count);
  auto& matches = record_->matches;
  std::vector<int> reopened;
  if (count < confirmed_)
    for (const auto& score : matches[count]->scores) reopened.push_back(score->points);
  matches.resize(count);
  confirmed_ = count;
  // The match undo reopened is open again, with its points, until the owner tells others.
  matches.push_back(OpenMatch(std::move(reopened)));
  return true;
}

bool LiveTableView::SetPoints(const LivePoints& points) {
  if (static_cast<int>(points.points.size()) != Groups()) return false;
  record_->matches.back() = OpenMatch(points.points);
  return true;
}

bool LiveTableView::Finish(const LiveEnd& end) {
  end_ = end.reason;
  clock_.running = false;
  // Drops the open match, the one entry beyond confirmed_; an end for another reason leaves it in
  // place.
  if (started_ && end.reason == LiveEndReason::Game) record_->matches.resize(confirmed_);
  return true;
}

}  // namespace Vessora::Tallykeep::V2
