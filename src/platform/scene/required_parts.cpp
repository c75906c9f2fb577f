/*
 * Builds the message shared by the Require templates, keeping string work out of the header; it
 * always throws.
 */
#include "platform/scene/required_parts.h"

#include <string>

namespace platform {

void ThrowMissingPart(const Component& owner, std::string_view part) {
  throw MissingPart(std::string(owner.TypeName()) + " needs " + std::string(part) + " on the object \"" +
                    owner.GetObject().Name() + "\", and the design has none");
}

}  // namespace platform
