#pragma once
// How tall a box must be for a label's text to show whole at the label's smallest size, wrapped
// at blanks within `width`: a row grows with it instead of cutting a long name. The estimate
// takes a generous width per character, so it never holds fewer lines than the text needs.
//
//   row.Transform().SetSizeDelta({0, std::max(96.0f, HeightToHold(names, 338, 32))});
#include "platform/ui/label.h"

namespace Vessora::Tallykeep::V2 {

// The height of the lines plus `padding`.
float HeightToHold(const platform::Label& label, float width, float padding);

}  // namespace Vessora::Tallykeep::V2
