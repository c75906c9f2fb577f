/*
 * Ties the controls of the preferences screen to the stored Preferences. Each control takes its
 * starting state before its change handler is attached, so filling the screen stores nothing. A
 * change that cannot be stored puts the control back.
 */
#include "shell/preferences_display.h"

#include "core/task_bar.h"
#include "platform/scene/engine.h"
#include "platform/scene/required_parts.h"
#include "shell/theme.h"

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
    // Reads the toggle again instead of using `on`, which is out of date once the switch was put
    // back.
    Show(toggle_->IsOn());
  });
}

void PreferenceSwitch::Show(bool on) { caption_->SetText(on ? "Ligado" : "Desligado"); }

void AppearanceChoice::Awake() {
  for (platform::Toggle* chip : chips_) platform::Require(*this, chip, "its chips");
  // An index past the end falls back to the first chip, so there must be at least one.
  if (current_ >= chips_.size()) current_ = 0;
  chips_[current_]->SetIsOn(true);
  for (size_t k = 0; k < chips_.size(); ++k)
    chips_[k]->OnValueChanged([this, k](bool on) {
      if (on) Chosen(k);
    });
}

void AppearanceChoice::Chosen(size_t option) {
  // Also ends the round trip when SetIsOn below puts the old chip back and reports current_ here.
  if (option == current_) return;
  // A choice that could not be stored leaves the look as it is.
  if (!choose_(option)) {
    chips_[current_]->SetIsOn(true);
    return;
  }
  current_ = option;
  // Comes before the reload, because a screen reads its colours while it is being built.
  kit::UsePreferredAppearance();
  platform::Engine::Current().LoadScreen("Preferences");
}

}  // namespace Vessora::Tallykeep::V2
