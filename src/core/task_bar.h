#pragma once
// What the app core and the screens set on a screen's task bar (the object tagged "TaskBar").
// The shell's GameController implements it.
#include <functional>
#include <string>

namespace Vessora::Tallykeep::V2 {

using Action = std::function<void()>;

inline constexpr const char* kTaskBarTag = "TaskBar";

class TaskBar {
 public:
  virtual ~TaskBar() = default;
  virtual std::string Title() const = 0;
  virtual void SetTitle(const std::string& title) = 0;
  virtual const Action& OnReturnAction() const = 0;
  virtual void SetOnReturnAction(Action action) = 0;
};

// The current screen's task bar, or null when the screen has none.
TaskBar* FindTaskBar();

}  // namespace Vessora::Tallykeep::V2
