#pragma once
// Fades and moves of UI elements on the current engine's tween runner.
//
//   FadeTo(group, 1, 0.1f).OnComplete(Weak(), [this] { _canvasGroup->SetAcceptsInput(true); });
//   MoveAnchoredX(sidebar, 0, 0.5f).OnComplete(Weak(), [this] { _sidebarOpened = true; });
//
// Each tween ends with its target (see tween.h); its step runs only while its owner lives.
#include "platform/tween/tween.h"

namespace platform {

class Image;
class Object;
class PanelGroup;

TweenRunner::Handle FadeTo(PanelGroup& group, float alpha, float duration);
TweenRunner::Handle FadeTo(Image& image, float alpha, float duration);
TweenRunner::Handle MoveAnchoredX(Object& object, float x, float duration);

}  // namespace platform
