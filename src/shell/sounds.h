#pragma once
// The app's sound clips (set-up and play screens), how they are played and the vibration,
// both following the user's preferences.
#include <string>

namespace Vessora::Tallykeep::V2::sounds {

inline constexpr const char* kClick = "sounds/click.wav";
inline constexpr const char* kPositive = "sounds/positive.wav";
inline constexpr const char* kNegative = "sounds/negative.wav";
inline constexpr const char* kNext = "sounds/next.wav";

// Plays the clip once on the current engine's device, unless sounds are turned off.
void Play(const std::string& clip);
// Vibrates the phone once, unless vibration is turned off.
void Vibrate();

}  // namespace Vessora::Tallykeep::V2::sounds
