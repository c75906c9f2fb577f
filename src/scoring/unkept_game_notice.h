#pragma once
// Tells at once, on the trophy screen, that the history could not keep the game just finished
// (a full disk, an unusable database), where the game waits meanwhile, and tries again on
// "Tentar de novo"; once it is kept the saved game goes, as after any finished game.
//
//   AddUnkeptGameNotice(root);   // in a screen design, over everything else
#include "platform/scene/component.h"
#include "shell/basic_modal.h"

namespace Vessora::Tallykeep::V2 {

inline constexpr const char* kUnkeptTitle = "Partida não guardada";
inline constexpr const char* kHeldAside =
    "A partida ficou guardada à parte e entra em \"Minhas partidas\" assim que for possível.";
inline constexpr const char* kOnlyInMemory =
    "Até lá, a partida fica guardada só enquanto o app estiver aberto.";

class UnkeptGameNotice : public platform::Component {
 public:
  UnkeptGameNotice(BasicModal* retry, BasicModal* kept) : retry_(retry), kept_(kept) {}

  void Retry();

  void Start() override;
  const char* TypeName() const override { return "UnkeptGameNotice"; }

 private:
  void Tell();

  BasicModal* retry_;
  BasicModal* kept_;
};

void AddUnkeptGameNotice(platform::Object& root);

}  // namespace Vessora::Tallykeep::V2
