// Draws the service's three default banner pictures and writes them as a C++ source file of
// PNG byte arrays. Runs at build time:  tk_banner_maker FONT.ttf OUTPUT.cpp
//
// Each picture is drawn at twice its size and scaled down linearly, which smooths the edges
// that the software renderer leaves hard.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Size of the finished picture. Drawing happens at kScale times this, 1440 by 720, and the
// coordinates in Draw are in those larger pixels: 64 there ends up as 32.
constexpr int kWidth = 720;
constexpr int kHeight = 360;
constexpr int kScale = 2;

// Three values give an opaque colour; a fourth sets the alpha.
struct Colour {
  Uint8 r, g, b, a = 255;
};

// Strings are UTF-8. A line break in the headline is honoured because Draw gives that text a wrap
// width; the subline is drawn without one. The name ends up in the generated table.
struct Design {
  const char* name;
  Colour top, bottom, accent;
  const char* headline;
  const char* subline;
  const char* front_card_suit;
  Colour front_card_ink;
};

const Design kDesigns[] = {
    {"placar",
     {11, 107, 58},
     {6, 52, 29},
     {242, 193, 78},
     "Marque os pontos\nsem papel",
     "Truco, Buraco, Tranca e mais 8 jogos",
     "\u2660",
     {30, 30, 36}},
    {"conta",
     {31, 78, 156},
     {14, 36, 84},
     {255, 138, 91},
     "Crie sua conta\ngr\u00e1tis",
     "Suas partidas salvas e sempre \u00e0 m\u00e3o",
     "\u2665",
     {200, 30, 50}},
    {"campeao",
     {142, 27, 58},
     {70, 10, 28},
     {255, 209, 102},
     "Melhor de 3,\n5 ou 7?",
     "O placar mostra o campe\u00e3o na hora",
     "\u2666",
     {200, 30, 50}},
};

// SDL_ttf and SDL_image report errors through SDL_GetError as well, so this serves calls to all
// three libraries.
void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

void SetColour(SDL_Renderer* renderer, Colour colour) {
  SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
}

void FillGradient(SDL_Renderer* renderer, Colour top, Colour bottom, int width, int height) {
  for (int y = 0; y < height; ++y) {
    // Runs from 0 on the top row to 1 on the bottom row, so the height must be more than 1. The
    // difference b - a is an int and may be negative: from 107 to 52, halfway gives 107 - 27.5,
    // stored as 79.
    const double t = static_cast<double>(y) / (height - 1);
    auto mix = [t](Uint8 a, Uint8 b) { return static_cast<Uint8>(a + (b - a) * t); };
    SetColour(renderer, {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b)});
    SDL_RenderDrawLine(renderer, 0, y, width - 1, y);
  }
}

// Fills the shape with one horizontal line per row. No row is drawn twice, so a translucent colour
// such as the card shadow's blends evenly.
void FillRoundedRect(SDL_Renderer* renderer, SDL_Rect rect, int radius, Colour colour) {
  SetColour(renderer, colour);
  for (int dy = 0; dy < rect.h; ++dy) {
    int inset = 0;
    // Counts from radius at the outermost row down to 1 at the last curved row, alike at top and
    // bottom, and is 0 between them. The loop below then moves inwards until the point lies within
    // the corner's circle: with radius 6, the outermost row is inset by 6 and the row with
    // distance 3 by 1.
    const int from_edge = dy < radius ? radius - dy : (dy >= rect.h - radius ? dy - (rect.h - radius - 1) : 0);
    if (from_edge > 0) {
      while (inset < radius && (radius - inset) * (radius - inset) + from_edge * from_edge > radius * radius) ++inset;
    }
    SDL_RenderDrawLine(renderer, rect.x + inset, rect.y + dy, rect.x + rect.w - 1 - inset, rect.y + dy);
  }
}

// Draws UTF-8 text with its top-left corner at (x, y), wrapped at `wrap` pixels when non-zero;
// gives the height drawn.
int DrawText(SDL_Renderer* renderer, TTF_Font* font, const char* text, Colour colour, int x, int y, int wrap = 0) {
  // The glyphs are rendered opaque; the colour's own alpha is applied to the whole texture further
  // down, on top of the smoothed edges.
  const SDL_Color ink{colour.r, colour.g, colour.b, 255};
  SDL_Surface* surface = wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text, ink, static_cast<Uint32>(wrap))
                                  : TTF_RenderUTF8_Blended(font, text, ink);
  Check(surface != nullptr, "TTF_RenderUTF8_Blended");
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  Check(texture != nullptr, "SDL_CreateTextureFromSurface");
  SDL_SetTextureAlphaMod(texture, colour.a);
  const SDL_Rect where{x, y, surface->w, surface->h};
  SDL_RenderCopy(renderer, texture, nullptr, &where);
  // Read before the surface is freed; callers use it to place the next text below this one.
  const int height = surface->h;
  SDL_DestroyTexture(texture);
  SDL_FreeSurface(surface);
  return height;
}

// Draw opens and closes these fonts; DrawCard only borrows them.
struct CardFonts {
  TTF_Font* rank;
  TTF_Font* corner_suit;
  TTF_Font* centre_suit;
};

// A card with its rank and suit in the corner; `centre_suit` only for a card nothing covers.
void DrawCard(SDL_Renderer* renderer, const CardFonts& fonts, SDL_Rect card, const char* rank, const char* suit,
              Colour ink, bool centre_suit) {
  // The shadow goes first, shifted 10 right and 14 down, so that only its rim shows beside the
  // card.
  FillRoundedRect(renderer, {card.x + 10, card.y + 14, card.w, card.h}, 28, {0, 0, 0, 70});
  FillRoundedRect(renderer, card, 28, {250, 248, 242});
  const int rank_height = DrawText(renderer, fonts.rank, rank, ink, card.x + 26, card.y + 14);
  DrawText(renderer, fonts.corner_suit, suit, ink, card.x + 28, card.y + 8 + rank_height);
  if (!centre_suit) return;
  int suit_w = 0, suit_h = 0;
  // The measured size centres the suit: one 100 pixels wide on a card of 260 starts (260 - 100) /
  // 2 = 80 pixels in.
  TTF_SizeUTF8(fonts.centre_suit, suit, &suit_w, &suit_h);
  DrawText(renderer, fonts.centre_suit, suit, ink, card.x + (card.w - suit_w) / 2, card.y + (card.h - suit_h) / 2);
}

void Draw(SDL_Renderer* renderer, const Design& design, const std::string& font_path) {
  const int w = kWidth * kScale, h = kHeight * kScale;
  auto open = [&](int size) {
    TTF_Font* font = TTF_OpenFont(font_path.c_str(), size);
    Check(font != nullptr, "TTF_OpenFont");
    return font;
  };
  TTF_Font* mark = open(34);
  TTF_Font* headline = open(82);
  TTF_Font* subline = open(40);
  TTF_Font* faint = open(300);
  const CardFonts card_fonts{open(64), open(48), open(190)};

  // Needed for the card shadows: without blending, their alpha would be ignored and they would
  // come out solid black.
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  FillGradient(renderer, design.top, design.bottom, w, h);
  DrawText(renderer, faint, "\u2663", {255, 255, 255, 22}, -40, h - 300);
  DrawText(renderer, faint, "\u2665", {255, 255, 255, 16}, 560, -80);

  FillRoundedRect(renderer, {64, 56, 14, 40}, 6, design.accent);
  DrawText(renderer, mark, "TALLYKEEP", design.accent, 94, 56);
  // Wrapping at 880 ends the headline by x = 944, short of the back card at 1030. The subline
  // starts 20 pixels below the headline's height, so it moves down when the headline takes more
  // lines.
  const int headline_height = DrawText(renderer, headline, design.headline, {255, 255, 255}, 64, 170, 880);
  DrawText(renderer, subline, design.subline, {255, 255, 255, 215}, 64, 190 + headline_height);
  FillRoundedRect(renderer, {64, h - 110, 180, 12}, 6, design.accent);

  DrawCard(renderer, card_fonts, {1030, 130, 260, 370}, "K", "\u2663", {30, 30, 36}, false);
  // Drawn second, so it covers the middle of the king, which therefore gets no centre suit.
  DrawCard(renderer, card_fonts, {1110, 230, 260, 370}, "A", design.front_card_suit, design.front_card_ink, true);

  for (TTF_Font* font :
       {mark, headline, subline, faint, card_fonts.rank, card_fonts.corner_suit, card_fonts.centre_suit}) {
    TTF_CloseFont(font);
  }
}

// SDL reads -1 as an unknown size.
Sint64 SizeOfVector(SDL_RWops*) { return -1; }
// Must give the number of items, not bytes; SDL takes a result below count as a failed write.
size_t AppendToVector(SDL_RWops* context, const void* data, size_t size, size_t count) {
  auto* bytes = static_cast<std::vector<unsigned char>*>(context->hidden.unknown.data1);
  const auto* begin = static_cast<const unsigned char*>(data);
  bytes->insert(bytes->end(), begin, begin + size * count);
  return count;
}
// Frees only the SDL context; the vector belongs to EncodePng.
int CloseVector(SDL_RWops* context) {
  SDL_FreeRW(context);
  return 0;
}

std::vector<unsigned char> EncodePng(SDL_Surface* surface) {
  std::vector<unsigned char> bytes;
  SDL_RWops* sink = SDL_AllocRW();
  Check(sink != nullptr, "SDL_AllocRW");
  sink->size = SizeOfVector;
  sink->write = AppendToVector;
  sink->close = CloseVector;
  sink->hidden.unknown.data1 = &bytes;
  // The final 1 makes SDL_image close the sink, which runs CloseVector, so it must not be freed
  // again here. The sink is gone before the vector it points to is returned.
  Check(IMG_SavePNG_RW(surface, sink, 1) == 0, "IMG_SavePNG_RW");
  return bytes;
}

std::vector<unsigned char> Render(const Design& design, const std::string& font_path) {
  SDL_Surface* large = SDL_CreateRGBSurfaceWithFormat(0, kWidth * kScale, kHeight * kScale, 32, SDL_PIXELFORMAT_RGBA32);
  Check(large != nullptr, "SDL_CreateRGBSurfaceWithFormat");
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(large);
  Check(renderer != nullptr, "SDL_CreateSoftwareRenderer");
  Draw(renderer, design, font_path);
  // SDL may queue drawing commands; presenting carries them out on the large surface before it is
  // read below.
  SDL_RenderPresent(renderer);
  SDL_DestroyRenderer(renderer);

  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
  Check(picture != nullptr, "SDL_CreateRGBSurfaceWithFormat");
  // Null rectangles mean the whole surfaces. Both use the same 32-bit format, which the linear
  // stretch requires.
  Check(SDL_SoftStretchLinear(large, nullptr, picture, nullptr) == 0, "SDL_SoftStretchLinear");
  auto png = EncodePng(picture);
  SDL_FreeSurface(picture);
  SDL_FreeSurface(large);
  return png;
}

// Expects one picture per entry of kDesigns, in the same order, since names and arrays are paired
// by index.
void WriteSource(const std::string& path, const std::vector<std::vector<unsigned char>>& pictures) {
  std::ofstream out(path, std::ios::trunc);
  out << "// Generated by tk_banner_maker at build time.\n#include \"banner_pictures.h\"\n\n"
         "namespace tk::service {\nnamespace {\n\n";
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    out << "const unsigned char kPicture" << i << "[] = {";
    for (std::size_t k = 0; k < pictures[i].size(); ++k) {
      // Starts a new line before bytes 0, 20, 40 and so on. The cast makes the stream write a
      // number instead of a character.
      out << (k % 20 == 0 ? "\n   " : "") << ' ' << static_cast<int>(pictures[i][k]) << ',';
    }
    out << "\n};\n\n";
  }
  out << "const BannerPicture kPictures[] = {\n";
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    out << "    {\"" << kDesigns[i].name << "\", kPicture" << i << "},\n";
  }
  out << "};\n\n}  // namespace\n\n"
         "std::span<const BannerPicture> DefaultBannerPictures() { return kPictures; }\n\n"
         "}  // namespace tk::service\n";
  // A stream stays failed after an error, so this one test covers a failed open as well as failed
  // writes before it.
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FONT.ttf OUTPUT.cpp\n", argv[0]);
    return 2;
  }
  try {
    Check(TTF_Init() == 0, "TTF_Init");
    std::vector<std::vector<unsigned char>> pictures;
    // All pictures are finished before the output is opened, so a drawing error leaves an existing
    // file as it was.
    for (const Design& design : kDesigns) pictures.push_back(Render(design, argv[1]));
    WriteSource(argv[2], pictures);
    TTF_Quit();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tk_banner_maker: %s\n", error.what());
    return 1;
  }
  return 0;
}
