/*
 * Describes a game once and uses that description for the drawn PNG, the file name and the text,
 * so the three agree. ShareGamePicture draws, shares and tells in that order within one call, and
 * returns the device's result as well as turning it into a notice.
 */
#include "scoring/game_share.h"

#include <filesystem>

#include "platform/render/design_picture.h"
#include "platform/scene/engine.h"
#include "scoring/game_picture.h"
#include "shell/basic_modal.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

namespace {

// The leading line break lets this follow directly on a notice's last sentence; Tell appends an
// empty text instead when nothing was copied.
constexpr const char* kTextCopied = "\nO texto do resultado foi copiado: é só colar na conversa.";

void Tell(const ShareResult& result, BasicModal& notice) {
  const std::string copied = result.textCopied ? kTextCopied : "";
  switch (result.way) {
    case ShareResult::Way::SavedToFolder:
      // Folder and name apart, so that neither is cut short.
      notice.ShowNotice("Imagem salva", "A imagem do placar está na pasta\n" + std::filesystem::path(result.path).parent_path().string() +
                                            "\ncom o nome " + std::filesystem::path(result.path).filename().string() + copied);
      break;
    case ShareResult::Way::Downloaded:
      notice.ShowNotice("Imagem baixada", "A imagem do placar foi baixada." + copied);
      break;
    case ShareResult::Way::SystemShare:
      break;
    case ShareResult::Way::Failed:
      notice.ShowNotice("Atenção", "Não foi possível criar a imagem do placar.");
      break;
  }
}

}  // namespace

ShareResult ShareGamePicture(const Gambling& gambling, bool victoryByLowest, DateTime when, BasicModal& notice) {
  const GamePicture picture = DescribeGame(gambling, victoryByLowest, when);
  std::optional<std::string> png =
      DrawDesignAsPng([&picture](Object& root) { BuildGamePicture(root, picture); }, kSharedPictureWidth, kSharedPictureHeight);
  // If drawing gives no PNG, the device is not called, and this default result is what Tell
  // reports and the caller gets.
  ShareResult result;
  if (png)
    result = Engine::Current().GetDevice().Share({GamePictureFileName(picture), "image/png", std::move(*png)},
                                                 GameShareText(picture));
  Tell(result, notice);
  return result;
}

}  // namespace Vessora::Tallykeep::V2
