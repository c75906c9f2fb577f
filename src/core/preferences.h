#pragma once
// The user's preferences ("Configurações"): switches kept in "preferences.json" in the data
// folder, apart from the stored settings, so sign-out (which forgets every stored setting)
// leaves them as they are.
//
//   if (Preferences::IsOn(Preference::Sounds)) device.PlaySound(clip);
//   Preferences::Set(Preference::KeepAwake, false);
//
// A switch never set reads as its default: sounds, vibration and the awake screen on, spoken
// scores off.
#include <span>
#include <string_view>

namespace Vessora::Tallykeep::V2 {

enum class Preference { Sounds, Vibration, KeepAwake, SpokenScores };

struct PreferenceInfo {
  Preference preference;
  std::string_view key;
  std::string_view caption;
  bool defaultOn;
};

class Preferences {
 public:
  static constexpr std::string_view kFileName = "preferences.json";

  static bool IsOn(Preference preference);
  // False (with an error line) when it could not be stored.
  static bool Set(Preference preference, bool on);
  // Every switch in the order "Configurações" lists them.
  static std::span<const PreferenceInfo> All();
};

}  // namespace Vessora::Tallykeep::V2
