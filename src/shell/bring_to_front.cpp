/*
 * Repeats the reordering at each OnEnable, so siblings added meanwhile do not stay above.
 */
#include "shell/bring_to_front.h"

#include "platform/scene/object.h"

namespace Vessora::Tallykeep::V2 {

void BringToFront::OnEnable() { GetObject().SetAsLastSibling(); }

}  // namespace Vessora::Tallykeep::V2
