#include "shell/preferences_display.h"

#include "core/task_bar.h"
#include "platform/scene/engine.h"
#include "platform/scene/required_parts.h"

namespace Vessora::Tallykeep::V2 {

void PreferencesDisplay::LoadMainScene() { platform::Engine::Current().LoadScreen("Main"); }

void PreferencesDisplay::Awake() {
  TaskBar* taskBar = FindTaskBar();
  if (!taskBar) return;
  taskBar->SetTitle("Configurações");
  taskBar->SetOnReturnAction(&PreferencesDisplay::LoadMainScene);
}

void PreferenceSwitch::Awake() {
  platform::Require(*this, toggle_, "its toggle");
  platform::Require(*this, caption_, "its caption");
  toggle_->SetIsOnWithoutNotify(Preferences::IsOn(preference_));
  Show(toggle_->IsOn());
  toggle_->OnValueChanged([this](bool on) {
    // A switch that could not be stored shows what stays in effect.
    if (!Preferences::Set(preference_, on)) toggle_->SetIsOnWithoutNotify(Preferences::IsOn(preference_));
    Show(toggle_->IsOn());
  });
}

void PreferenceSwitch::Show(bool on) { caption_->SetText(on ? "Ligado" : "Desligado"); }

}  // namespace Vessora::Tallykeep::V2
