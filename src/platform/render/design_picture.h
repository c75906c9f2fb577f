#pragma once
// A picture drawn offscreen by the app's renderer from a design (a function that builds a
// tree on the 720 x 1280 canvas, as a screen's design does), given as PNG bytes. The design is
// built in an engine of its own for the drawing, so the screen on show is left alone.
//
//   std::optional<std::string> png = platform::DrawDesignAsPng([](Object& root) { ... }, 1080, 1920);
#include <functional>
#include <optional>
#include <string>

namespace platform {

class Object;

// Nothing (and an error line) when no renderer or encoder can be had.
std::optional<std::string> DrawDesignAsPng(const std::function<void(Object&)>& design, int pixelWidth, int pixelHeight);

}  // namespace platform
