/* The web reference: an empty SDL2 page built like the app (same emscripten, same library
 * cache). It presents one frame, then runs the loop an idle screen needs on animation frames
 * (one present a second, for a clock). */
#include <SDL.h>
#include <emscripten.h>

static SDL_Renderer* renderer;
static Uint64 lastPresent;

static void Present(void) {
  SDL_SetRenderDrawColor(renderer, 30, 107, 82, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  lastPresent = SDL_GetPerformanceCounter();
}

static void Frame(void) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
  if (SDL_GetPerformanceCounter() - lastPresent >= SDL_GetPerformanceFrequency()) Present();
}

int main(void) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", 0, 0, 540, 960, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  Present();
  EM_ASM({ window.tallykeepStarted = performance.now(); });
  emscripten_set_main_loop(Frame, 0, 1);
  return 0;
}
