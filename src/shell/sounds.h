#pragma once
// The app's sound clips (set-up and play screens) and how they are played.
#include <string>

namespace Vessora::Tallykeep::V2::sounds {

inline constexpr const char* kClick = "sounds/click.wav";
inline constexpr const char* kPositive = "sounds/positive.wav";
inline constexpr const char* kNegative = "sounds/negative.wav";
inline constexpr const char* kNext = "sounds/next.wav";

// Plays the clip once on the current engine's device.
void Play(const std::string& clip);

}  // namespace Vessora::Tallykeep::V2::sounds
