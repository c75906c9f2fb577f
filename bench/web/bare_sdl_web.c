/* The web reference: an empty SDL2 page built like the app (same emscripten, same library
 * cache). It presents one frame, then what an idle screen with a clock needs and no more: one
 * frame a second on a timer, each presenting once. */
#include <SDL.h>
#include <emscripten.h>

static SDL_Renderer* renderer;
static void Present(void) {
  SDL_SetRenderDrawColor(renderer, 30, 107, 82, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
}

static void Frame(void) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
  Present();
}

int main(void) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", 0, 0, 540, 960, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  Present();
  EM_ASM({ window.tallykeepStarted = performance.now(); });
  emscripten_set_main_loop(Frame, 1, 1);
  return 0;
}
