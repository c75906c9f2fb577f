#pragma once
// The layout check: every visible label's text stays inside its rectangle and does not run
// over a visible control (a button, toggle or text field other than the label's own). A
// control hidden under an opaque panel drawn between the two (a dialog's card) does not
// count, nor does a scrim (a control over the whole screen). Text is laid out as the renderer
// lays it out at the design size. Every control that takes input is at least 48 dp (96 design
// units) both ways, a finger's touch target.
//
//   for (const auto& problem : CheckLayout(engine)) ADD_FAILURE() << problem;
#include <string>
#include <vector>

namespace platform {

class Engine;

// One line per problem, naming the label, its text and what it runs over; empty when the
// screen is clean.
std::vector<std::string> CheckLayout(const Engine& engine);

}  // namespace platform
