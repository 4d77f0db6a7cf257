// The user's folders that the program finds through the environment: the home folder and the
// folder of caches. Native (UTF-8) paths; empty when there is none.
#pragma once

#include <string>

namespace platform {

// $HOME, else the home folder of the user's account.
std::string homeFolder();

// Where the program keeps what it can always make again: $XDG_CACHE_HOME/nuvo, else
// $HOME/.cache/nuvo. A relative XDG_CACHE_HOME is ignored, as the base directory rules say.
std::string cacheFolder();

// Makes `folder` and each missing folder above it, open to the user only, as the base
// directory rules want for the folders they name. False when it is not a folder afterwards.
bool makePrivateFolders(const std::string& folder);

}  // namespace platform
