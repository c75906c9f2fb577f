#pragma once
// "Configurações": the task bar's title and its back button to the chooser
// (`PreferencesDisplay`), and one switch per preference that shows and stores it
// (`PreferenceSwitch`, on a kit::Choice whose caption reads "Ligado" or "Desligado"), and the
// chips of the theme and the text size (`AppearanceChoice`): choosing one stores it and builds
// the screen again in the new look, which every screen built after it takes too.
#include <functional>
#include <vector>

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

class AppearanceChoice : public platform::Component {
 public:
  // Stores option k; false when it could not be stored.
  using Choose = std::function<bool(size_t)>;
  AppearanceChoice(std::vector<platform::Toggle*> chips, size_t current, Choose choose)
      : chips_(std::move(chips)), current_(current), choose_(std::move(choose)) {}
  void Awake() override;
  const char* TypeName() const override { return "AppearanceChoice"; }

 private:
  void Chosen(size_t option);
  std::vector<platform::Toggle*> chips_;
  size_t current_;
  Choose choose_;
};

}  // namespace Vessora::Tallykeep::V2
