// Part of every test program. CTest gives the suite a cache folder of its own in the build tree
// (NUVO_CACHE_DIR); a test program run by itself keeps the logs' indexes out of the user's cache
// folder with one that cannot be made, where the program reads each log in full, with the same
// figures.
#include <stdlib.h>

namespace {

[[maybe_unused]] const int kCacheFolderChosen = ::setenv("NUVO_CACHE_DIR", "/dev/null/nuvo-cache",
                                                         /*overwrite=*/0);

}  // namespace
