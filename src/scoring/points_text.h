#pragma once
// Points as the screens say them: "2400 pontos", "1 ponto".
#include <string>

namespace Vessora::Tallykeep::V2 {

inline std::string PointsText(long long points) {
  return std::to_string(points) + (points == 1 || points == -1 ? " ponto" : " pontos");
}

}  // namespace Vessora::Tallykeep::V2
