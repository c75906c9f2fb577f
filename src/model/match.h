#pragma once
// One match: its clock time and one score per group, in column order.
//
// FindHighestScore/FindLowestScore give every score tied at the best points, in list order
// (the same Score objects), and raise InvalidOperationError("Empty scores") for a match
// without scores.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/score.h"

namespace Vessora::Tallykeep::V2 {

using ScoreList = std::vector<std::shared_ptr<Score>>;

struct Match {
  std::optional<std::string> time;  // "hh:mm:ss"; empty until the clock first writes it
  ScoreList scores;

  const std::optional<std::string>& Time() const { return time; }
  void SetTime(std::optional<std::string> value) { time = std::move(value); }
  ScoreList& Scores() { return scores; }
  const ScoreList& Scores() const { return scores; }
  void SetScores(ScoreList value) { scores = std::move(value); }

  ScoreList FindHighestScore() const;
  ScoreList FindLowestScore() const;
  std::string ToString() const;

  template <class Self, class Visit>
  static void VisitFields(Self& self, Visit&& visit) {
    visit("time", self.time);
    visit("scores", self.scores);
  }

 private:
  int FindMaximumPoints() const;
  int FindMinimumPoints() const;
  ScoreList ScoresWithPoints(int points) const;
};

}  // namespace Vessora::Tallykeep::V2
