#pragma once
// The running engine's scaled time in seconds: the sum of the scaled frame times so far.
// Waits and tweens measure their durations against it, from the frame they start in.
namespace platform {

double SceneTime();

}  // namespace platform
