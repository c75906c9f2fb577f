#include "core/preferences.h"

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

const PreferenceInfo& InfoOf(Preference preference) {
  for (const PreferenceInfo& info : kPreferences)
    if (info.preference == preference) return info;
  return kPreferences[0];
}

}  // namespace

bool Preferences::IsOn(Preference preference) {
  const PreferenceInfo& info = InfoOf(preference);
  return kStore.GetInt(info.key, info.defaultOn ? 1 : 0) != 0;
}

bool Preferences::Set(Preference preference, bool on) { return kStore.SetInt(InfoOf(preference).key, on ? 1 : 0); }

std::span<const PreferenceInfo> Preferences::All() { return kPreferences; }

}  // namespace Vessora::Tallykeep::V2
