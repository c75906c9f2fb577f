#pragma once
// Sharing a game as a picture: its picture (scoring/game_picture.h) drawn by the renderer and
// handed with its text to the device, which shares, saves or downloads it; `notice` then says
// where the picture went and that the text was copied. Nothing is said when the system's share
// sheet took it, which shows itself.
//
//   ShareGamePicture(*core.CurrentGambling(), data.VictoryByLowest(), Clock::NowLocal(), notice);
#include "model/gambling.h"
#include "platform/services/device.h"
#include "platform/time/date_time.h"

namespace Vessora::Tallykeep::V2 {

class BasicModal;

// Pixels of the shared picture: the design canvas at one and a half times.
inline constexpr int kSharedPictureWidth = 1080;
inline constexpr int kSharedPictureHeight = 1920;

platform::ShareResult ShareGamePicture(const Gambling& gambling, bool victoryByLowest, platform::DateTime when,
                                       BasicModal& notice);

}  // namespace Vessora::Tallykeep::V2
