// Draws the app's icon from its logo in the sizes of the hicolor icon theme. Runs at build time:
//   tk_icon_maker LOGO.svg OUTPUT_FOLDER SIZE...
// writes OUTPUT_FOLDER/SIZExSIZE.png for each size.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: tk_icon_maker LOGO.svg OUTPUT_FOLDER SIZE...\n");
    return 2;
  }
  for (int i = 3; i < argc; ++i) {
    const int size = std::stoi(argv[i]);
    SDL_RWops* logo = SDL_RWFromFile(argv[1], "rb");
    SDL_Surface* icon = logo ? IMG_LoadSizedSVG_RW(logo, size, size) : nullptr;
    if (logo) SDL_RWclose(logo);
    const std::string out = std::string(argv[2]) + "/" + argv[i] + "x" + argv[i] + ".png";
    if (!icon || IMG_SavePNG(icon, out.c_str()) != 0) {
      std::fprintf(stderr, "tk_icon_maker: %s: %s\n", out.c_str(), SDL_GetError());
      return 1;
    }
    SDL_FreeSurface(icon);
  }
  return 0;
}
