#pragma once
// A process-wide "something visible changed" flag. Setters of visible state raise it; the
// backend redraws only when it is raised, so an idle screen costs no drawing.
namespace platform {

void MarkDirty();
// Returns whether anything changed since the last call, and clears the flag.
bool TakeDirty();

}  // namespace platform
