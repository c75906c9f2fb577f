#pragma once
// The user's preferences ("Configurações"): switches kept in "preferences.json" in the data
// folder, apart from the stored settings, so sign-out (which forgets every stored setting)
// leaves them as they are.
//
//   if (Preferences::IsOn(Preference::Sounds)) device.PlaySound(clip);
//   Preferences::Set(Preference::KeepAwake, false);
//
// A switch never set reads as its default: sounds, vibration and the awake screen on, spoken
// scores off. Beside the switches, the look: the theme and the text size (100, 125 or 150 %),
// the standard theme at 100 % unless chosen; a stored value the app does not know reads as
// the default.
//
//   Preferences::SetTheme(Theme::Dark);
//   float scale = Preferences::TextSize() / 100.0f;
#include <span>
#include <string_view>

namespace Vessora::Tallykeep::V2 {

enum class Preference { Sounds, Vibration, KeepAwake, SpokenScores };

enum class Theme { Standard, Dark, HighContrast };

struct ThemeInfo {
  Theme theme;
  std::string_view key;
  std::string_view caption;
};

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

  static Theme CurrentTheme();
  static bool SetTheme(Theme theme);
  // Every theme in the order "Configurações" offers them.
  static std::span<const ThemeInfo> Themes();

  // Percent of the standard text size.
  static int TextSize();
  static bool SetTextSize(int percent);
  static std::span<const int> TextSizes();
};

}  // namespace Vessora::Tallykeep::V2
