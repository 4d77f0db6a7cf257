// What a fuzzer asserts of each input: a failed check names itself and stops the run as a
// crash, so that libFuzzer keeps the input.
#pragma once

#include <cstdio>

#define NUVO_FUZZ_CHECK(holds)                                                              \
    do {                                                                                    \
        if (!(holds)) {                                                                     \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #holds); \
            __builtin_trap();                                                               \
        }                                                                                   \
    } while (false)
