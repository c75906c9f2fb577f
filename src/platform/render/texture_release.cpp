/*
 * Remembers the living renderers, because SDL frees a renderer's textures along with it: a texture
 * released later than its renderer must be skipped, or it would be destroyed twice.
 */
#include "platform/render/texture_release.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace platform {
namespace {
std::vector<void*>& LiveRenderers() {
  static std::vector<void*> live;
  return live;
}
}  // namespace

void RegisterRenderer(void* renderer) { LiveRenderers().push_back(renderer); }

void UnregisterRenderer(void* renderer) { std::erase(LiveRenderers(), renderer); }

void ReleaseTexture(void* texture, void* renderer) {
  if (!texture) return;
  auto& live = LiveRenderers();
  if (std::find(live.begin(), live.end(), renderer) != live.end()) SDL_DestroyTexture(static_cast<SDL_Texture*>(texture));
}

}  // namespace platform
