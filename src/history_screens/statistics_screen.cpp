// "Statistics": the filter bar over a scrolling column of cards.
#include "history_screens/game_filter_bar.h"
#include "history_screens/history_screens.h"
#include "history_screens/statistics_controller.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_view.h"
#include "shell/screen_frame.h"
#include "shell/task_bar_template.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

void BuildStatisticsScreen(Object& root) {
  Object& content = BeginScreen(root);
  GameFilterBar& filter = BuildGameFilterBar(content, 16);
  Object& viewport = content.AddChild("Cards");
  // The cards start at 16 + the filter's height + 12: the first 16 repeats the offset the filter
  // bar was built with, and 12 is the gap beneath it. Moving the filter means changing both lines.
  FillBelow(viewport, 16 + kGameFilterHeight + 12, 16);
  viewport.AddComponent<ScrollView>();
  Object& column = viewport.AddChild("Column");
  column.Transform().StretchWidth(0, 0, 0);
  column.AddComponent<LayoutGroup>(LayoutGroup::Axis::Vertical, 20, 0, true);
  MakeTaskBar(root);
  // Added last because it takes pointers to the filter bar and the column, which must both exist
  // by then.
  root.AddComponent<StatisticsController>(&filter, &column);
}

void RegisterHistoryScreens(ScreenRegistry& registry) {
  registry.Register("History", BuildHistoryScreen);
  registry.Register("Statistics", BuildStatisticsScreen);
}

}  // namespace Vessora::Tallykeep::V2
