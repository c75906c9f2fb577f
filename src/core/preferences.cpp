/*
 * Reads and writes the switches, the theme and the text size in a store of their own, using fixed
 * tables of the allowed choices and their stored keys. Readers turn an unknown stored theme or
 * size into the default, and the setters for those two refuse a value outside their table, so
 * callers get a listed choice back.
 */
#include "core/preferences.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/data/settings.h"

namespace Vessora::Tallykeep::V2 {
namespace {

constexpr platform::StoredValues kStore(Preferences::kFileName);

constexpr PreferenceInfo kPreferences[] = {
    {Preference::Sounds, "Sounds", "Sons", true},
    {Preference::Vibration, "Vibration", "Vibração", true},
    {Preference::KeepAwake, "KeepAwake", "Tela sempre ligada durante a partida", true},
    {Preference::SpokenScores, "SpokenScores", "Falar o placar", false},
};

// Themes are stored by key text, so renaming a key makes a stored choice read as Standard.
constexpr ThemeInfo kThemes[] = {
    {Theme::Standard, "standard", "Padrão"},
    {Theme::Dark, "dark", "Escuro"},
    {Theme::HighContrast, "high-contrast", "Alto contraste"},
};
constexpr std::string_view kThemeKey = "Theme";

// The first entry is also the default text size.
constexpr int kTextSizes[] = {100, 125, 150};
constexpr std::string_view kTextSizeKey = "TextSize";

const PreferenceInfo& InfoOf(Preference preference) {
  for (const PreferenceInfo& info : kPreferences)
    if (info.preference == preference) return info;
  // A value outside the table falls back to the first entry, so the returned reference is valid.
  return kPreferences[0];
}

}  // namespace

bool Preferences::IsOn(Preference preference) {
  const PreferenceInfo& info = InfoOf(preference);
  // Set stores 1 or 0; another nonzero number in the file also reads as on.
  return kStore.GetInt(info.key, info.defaultOn ? 1 : 0) != 0;
}

bool Preferences::Set(Preference preference, bool on) { return kStore.SetInt(InfoOf(preference).key, on ? 1 : 0); }

std::span<const PreferenceInfo> Preferences::All() { return kPreferences; }

Theme Preferences::CurrentTheme() {
  std::string key = kStore.GetString(kThemeKey);
  for (const ThemeInfo& info : kThemes)
    if (info.key == key) return info.theme;
  return Theme::Standard;
}

bool Preferences::SetTheme(Theme theme) {
  for (const ThemeInfo& info : kThemes)
    if (info.theme == theme) return kStore.SetString(kThemeKey, info.key);
  return false;
}

std::span<const ThemeInfo> Preferences::Themes() { return kThemes; }

int Preferences::TextSize() {
  int percent = kStore.GetInt(kTextSizeKey, kTextSizes[0]);
  // A stored 125 is returned as it is; 130 is not listed and gives 100.
  return std::find(std::begin(kTextSizes), std::end(kTextSizes), percent) != std::end(kTextSizes) ? percent : kTextSizes[0];
}

bool Preferences::SetTextSize(int percent) {
  if (std::find(std::begin(kTextSizes), std::end(kTextSizes), percent) == std::end(kTextSizes)) return false;
  return kStore.SetInt(kTextSizeKey, percent);
}

std::span<const int> Preferences::TextSizes() { return kTextSizes; }

}  // namespace Vessora::Tallykeep::V2
