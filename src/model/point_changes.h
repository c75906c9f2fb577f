#pragma once
// The open match's point changes, newest last, for undoing them one at a time. A change is
// whatever one gesture did to one group: a tap, a hold-to-repeat burst, a typed value.
//
//   changes.Record(1, 10, 14);
//   if (auto last = changes.Undo()) counters[last->group]->SetPoints(last->before);
#include <optional>
#include <vector>

namespace Vessora::Tallykeep::V2 {

class PointChanges {
 public:
  struct Change {
    int group;
    int before;
    int after;
    bool operator==(const Change&) const = default;
  };

  // A change that left the points as they were is no change.
  void Record(int group, int before, int after) {
    if (before != after) changes_.push_back({group, before, after});
  }
  std::optional<Change> Undo() {
    if (changes_.empty()) return std::nullopt;
    Change last = changes_.back();
    changes_.pop_back();
    return last;
  }
  bool Empty() const { return changes_.empty(); }
  const std::vector<Change>& All() const { return changes_; }
  void Clear() { changes_.clear(); }

 private:
  std::vector<Change> changes_;
};

}  // namespace Vessora::Tallykeep::V2
