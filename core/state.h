// Older name of core/run_state.h, kept so that existing includes keep building.
#pragma once

#include "core/run_state.h"
