#pragma once
// "Configurações": the task bar's title and its back button to the chooser
// (`PreferencesDisplay`), and one switch per preference that shows and stores it
// (`PreferenceSwitch`, on a kit::Choice whose caption reads "Ligado" or "Desligado").
#include "core/preferences.h"
#include "platform/scene/component.h"
#include "platform/ui/label.h"
#include "platform/ui/toggle.h"

namespace Vessora::Tallykeep::V2 {

class PreferencesDisplay : public platform::Component {
 public:
  static void LoadMainScene();
  void Awake() override;
  const char* TypeName() const override { return "PreferencesDisplay"; }
};

class PreferenceSwitch : public platform::Component {
 public:
  PreferenceSwitch(Preference preference, platform::Toggle* toggle, platform::Label* caption)
      : preference_(preference), toggle_(toggle), caption_(caption) {}
  void Awake() override;
  const char* TypeName() const override { return "PreferenceSwitch"; }

 private:
  void Show(bool on);
  Preference preference_;
  platform::Toggle* toggle_;
  platform::Label* caption_;
};

}  // namespace Vessora::Tallykeep::V2
