#pragma once
// A group's names as one text: "Ana e Bia", or the single name alone.
#include <string>
#include <vector>

#include "model/gambling.h"

namespace Vessora::Tallykeep::V2 {

inline std::string JoinNames(const std::vector<std::string>& names) {
  std::string joined;
  for (size_t k = 0; k < names.size(); ++k) {
    if (k > 0) joined += Gambling::kPlayersSeparator;
    joined += names[k];
  }
  return joined;
}

}  // namespace Vessora::Tallykeep::V2
