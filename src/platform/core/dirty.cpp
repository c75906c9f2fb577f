/*
 * The flag starts raised, so the first TakeDirty reports a change.
 */
#include "platform/core/dirty.h"

namespace platform {
namespace {
bool dirty = true;
}

void MarkDirty() { dirty = true; }

bool TakeDirty() {
  bool was = dirty;
  dirty = false;
  return was;
}

}  // namespace platform
