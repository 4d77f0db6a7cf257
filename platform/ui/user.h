// The windowing interface of the old platform, as the program calls it.
#pragma once

#include "platform/ui/dialog.h"
#include "platform/ui/file_watch.h"
#include "platform/ui/menu.h"
#include "platform/ui/messages.h"
#include "platform/ui/paint.h"
#include "platform/ui/resources.h"
#include "platform/ui/system.h"
#include "platform/ui/window.h"
