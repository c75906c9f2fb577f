#pragma once
// One group's points in one match. A point counter edits the very Score of the record, so
// scores are shared (std::shared_ptr) and never copied by the record.
#include <string>

namespace Vessora::Tallykeep::V2 {

struct Score {
  int player = 0;
  int points = 0;

  int Player() const { return player; }
  void SetPlayer(int value) { player = value; }
  int Points() const { return points; }
  void SetPoints(int value) { points = value; }

  // Orders by group index; points play no part. Negative, zero or positive.
  int CompareTo(const Score& other) const;
  std::string ToString() const;

  template <class Self, class Visit>
  static void VisitFields(Self& self, Visit&& visit) {
    visit("player", self.player);
    visit("points", self.points);
  }
};

}  // namespace Vessora::Tallykeep::V2
