/* The reference for cold start, memory and idle CPU: open a window, present one frame, quit.
 * With "idle SECONDS" it then runs the loop an idle screen needs (woken every 16 ms, one
 * present a second for a clock) and prints the CPU it took as a share of one core. With
 * "software" first, it draws with SDL's software renderer into the display's memory, as
 * tallykeep's window does, instead of SDL's default (GL).
 *   bare_sdl [software] [idle SECONDS] */
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>

static double CpuSeconds(void) {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

static void Present(SDL_Renderer* renderer) {
  SDL_SetRenderDrawColor(renderer, 30, 107, 82, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
}

int main(int argc, char** argv) {
  if (argc >= 2 && strcmp(argv[1], "software") == 0) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    --argc;
    ++argv;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  Present(renderer);
  if (argc == 3 && strcmp(argv[1], "idle") == 0) {
    const Uint64 frequency = SDL_GetPerformanceFrequency(), start = SDL_GetPerformanceCounter();
    const double cpuBefore = CpuSeconds(), seconds = atof(argv[2]);
    Uint64 lastPresent = start;
    for (Uint64 now = start; (double)(now - start) / frequency < seconds; now = SDL_GetPerformanceCounter()) {
      SDL_Event event;
      while (SDL_PollEvent(&event)) {
      }
      if (now - lastPresent >= frequency) {
        Present(renderer);
        lastPresent = now;
      }
      SDL_WaitEventTimeout(NULL, 16);
    }
    double wall = (double)(SDL_GetPerformanceCounter() - start) / frequency;
    printf("bare SDL2 idle loop: %.2f %% of one core over %.1f s\n", 100.0 * (CpuSeconds() - cpuBefore) / wall, wall);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
