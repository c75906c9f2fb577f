/*
 * Assembles the loading screen and wires its controller to the loader image and the banner dialog.
 * The parts come first because the controller is given pointers to them, and the controller is
 * added last. From then on the controller drives the screen; this code only sets the starting
 * state.
 */
#include "startup/startup_screens.h"

#include "core/app_config.h"
#include "platform/ui/picture.h"
#include "shell/basic_modal.h"
#include "shell/design_kit.h"
#include "shell/link_opener.h"
#include "shell/rotate.h"
#include "startup/banners_modal.h"
#include "startup/loading_controller.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

void BuildLoadingScreen(Object& root) {
  root.Transform().Stretch();
  // The screen starts transparent and fades in.
  root.AddComponent<PanelGroup>(0.0f, true, true);
  kit::Backdrop(root, kit::Colors().table);
  kit::Panel(root, "Glow", kit::Colors().tableGlow, 260).GetObject().Transform().Place({0.5f, 0}, {0, 230}, {480, 480});

  auto& logo = root.AddChild("Logo").AddComponent<Image>(kit::kNoTint, Picture::FromAsset("pictures/logo.svg"));
  logo.SetPreserveAspect(true);
  logo.GetObject().Transform().Place({0.5f, 0}, {0, 280}, {380, 380});

  auto& name = kit::Text(root, "AppName", "Tallykeep", kit::kDisplay, kit::Colors().onTable);
  name.SetBold(true);
  name.SetWrap(false);
  name.GetObject().Transform().StretchWidth(0, 730, 150, kit::kMargin);
  kit::Panel(root, "Accent", kit::Colors().highlight, 3).GetObject().Transform().Place({0.5f, 0}, {0, 896}, {120, 6});

  // The loader starts in the clear colour and becomes visible when the controller fades it in.
  auto& loader = root.AddChild("Loader").AddComponent<Image>(kit::kClear, Picture::FromAsset("pictures/loader.svg"));
  loader.GetObject().Transform().Place({0.5f, 1}, {0, -150}, {104, 104});
  // Clockwise on screen.
  loader.GetObject().AddComponent<Rotate>(-240.0f, WhichWayToRotate::AroundZ);

  BannersModal& modal = MakeBannersModal(root);
  MakeBasicModal(root, kLinkNoticeName, "OK", "");
  std::string appName = AppConfig::Get("BannerAppName");
  // An empty setting falls back to the default name. This name is matched against the ids in the
  // feed and is separate from the "Tallykeep" text drawn above.
  root.AddComponent<LoadingController>(AppConfig::Get("BannerFeedUrl"),
                                       appName.empty() ? LoadingController::kDefaultAppName : appName, &loader,
                                       &modal);
}

void RegisterStartupScreens(ScreenRegistry& registry) { registry.Register("Loading", BuildLoadingScreen); }

}  // namespace Vessora::Tallykeep::V2
