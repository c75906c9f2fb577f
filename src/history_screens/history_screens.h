#pragma once
// The screens of the games kept on the phone: "History" ("Minhas partidas") and "Statistics"
// ("Estatísticas"), both opened from the sidebar and both working offline.
#include "platform/scene/engine.h"

namespace Vessora::Tallykeep::V2 {

void RegisterHistoryScreens(platform::ScreenRegistry& registry);

void BuildHistoryScreen(platform::Object& root);
void BuildStatisticsScreen(platform::Object& root);

// Below the filter bar, to the bottom of the content, `inset` from the sides.
void FillBelow(platform::Object& object, float top, float inset);

}  // namespace Vessora::Tallykeep::V2
