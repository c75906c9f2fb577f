#pragma once
// The sidebar's row about games that have not reached the web service, for a signed-in user:
// "Enviar N partidas" for games kept while signed out (a tap queues them all), otherwise
// "N partidas aguardando envio" while queued games wait. Hidden when nothing waits.
//
// Sits on the task bar, which stays active while the row comes and goes; the counts are read
// again every kRefreshSeconds.
#include "platform/scene/component.h"
#include "platform/ui/label.h"

namespace Vessora::Tallykeep::V2 {

class UploadStatusDisplay : public platform::Component {
 public:
  static constexpr double kRefreshSeconds = 1;

  UploadStatusDisplay(platform::Object* row, platform::Label* caption) : row_(row), caption_(caption) {}

  // The row's tap.
  void SendKeptGames();
  void Refresh();

  void Start() override { Refresh(); }
  void Update(float dt) override;
  const char* TypeName() const override { return "UploadStatusDisplay"; }

 private:
  platform::Object* row_;
  platform::Label* caption_;
  double nextRefresh_ = 0;
};

}  // namespace Vessora::Tallykeep::V2
