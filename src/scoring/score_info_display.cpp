/*
 * Fills one results row, growing its height with the wrapped names and colouring both labels by
 * victory.
 */
#include "scoring/score_info_display.h"

#include <algorithm>

#include "shell/text_height.h"

namespace Vessora::Tallykeep::V2 {

namespace {
constexpr float kRowHeight = 96, kRowPadding = 16;
}

void ScoreInfoDisplay::SetPlayer(const std::string& value) {
  _playerDisplay->SetText(value);
  // The row never gets lower than kRowHeight.
  const float height = std::max(kRowHeight, HeightToHold(*_playerDisplay, _namesWidth, 2 * kRowPadding));
  GetObject().Transform().SetSizeDelta({0, height});
}

void ScoreInfoDisplay::SetVictory(bool value) {
  _victoryStar->SetActive(value);
  // The default colour is the one read in Awake.
  const platform::Color color = value ? _victoryColor : _defaultColor;
  _playerDisplay->SetColor(color);
  _pointsDisplay->SetColor(color);
  _victory = value;
}

}  // namespace Vessora::Tallykeep::V2
