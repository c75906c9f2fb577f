#include "scoring/score_info_display.h"

namespace Vessora::Tallykeep::V2 {

void ScoreInfoDisplay::SetVictory(bool value) {
  _victoryStar->SetActive(value);
  const platform::Color color = value ? _victoryColor : _defaultColor;
  _playerDisplay->SetColor(color);
  _pointsDisplay->SetColor(color);
  _victory = value;
}

}  // namespace Vessora::Tallykeep::V2
