#pragma once
// The authored rules of the eleven games, in the order of the Game values.
#include <string>
#include <vector>

namespace Vessora::Tallykeep::V2 {

struct RulesSection {
  std::string heading;
  std::string text;
};

struct RulesPage {
  const char* title;
  std::vector<RulesSection> sections;
};

const std::vector<RulesPage>& AllRulesPages();

}  // namespace Vessora::Tallykeep::V2
