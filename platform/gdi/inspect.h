// What tests look at in the drawing layer: how many objects are alive, and a way to make the
// creation of a memory context fail.
#pragma once

namespace platform::gdi {

// Pens, brushes, fonts and bitmaps created and not yet deleted (stock objects not counted).
int liveObjectCount();
// Memory and screen contexts not yet deleted.
int liveContextCount();
// While set, CreateCompatibleDC returns null.
void failCreateCompatibleDC(bool fail);

}  // namespace platform::gdi
