#pragma once
// Textures are made by a renderer and cached on the picture or label they show; this frees
// one when its owner goes, provided the renderer that made it is still alive.
namespace platform {

void ReleaseTexture(void* texture, void* renderer);
void RegisterRenderer(void* renderer);
void UnregisterRenderer(void* renderer);

}  // namespace platform
