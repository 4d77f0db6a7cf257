// What a report leaves behind when it is interrupted (Ctrl-C, a terminal that closes, kill):
// the temporary files of its outputs and the private copy of a settings file. Each is named
// here while it exists; a signal that ends the report removes them before the report dies of
// it, so an interrupted report leaves no half-written file and no stray copy.
#pragma once

namespace nuvo::report {

// Names a file (and, when `folder` is given, the folder holding it) to remove if the report is
// interrupted. Returns a slot for forgetCleanup, or -1 when the fixed table is full or a name
// does not fit (that file then is only removed by the normal end of the report).
int removeOnInterrupt(const char* file, const char* folder = nullptr) noexcept;
void forgetCleanup(int slot) noexcept;

}  // namespace nuvo::report
