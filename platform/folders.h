// The user's folders that the program finds through the environment: the home folder and the
// folder of caches. Native (UTF-8) paths; empty when there is none.
#pragma once

#include <string>

namespace platform {

// $HOME, else the home folder of the user's account.
std::string homeFolder();

// The program's folder of a kind the base directory rules name: $`variable`/nuvo, else
// $HOME/`belowHome`/nuvo. A relative value of the variable is ignored, as the rules say.
std::string baseDirectoryFolder(const char* variable, const char* belowHome);

// Where the program keeps what it can always make again: $XDG_CACHE_HOME/nuvo, else
// $HOME/.cache/nuvo.
std::string cacheFolder();

// Makes `folder` and each missing folder above it, open to the user only, as the base
// directory rules want for the folders they name. False when it is not a folder afterwards.
bool makePrivateFolders(const std::string& folder);

}  // namespace platform
