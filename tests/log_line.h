// Call-history log lines as the terminal program writes them, for the tests that build logs.
#pragma once

#include <cstdio>
#include <string>

namespace nuvo::test {

struct Clock {
    int h, m, s;
};

// One log line: 63 characters and CR LF, the fields at the bytes the reader takes them from.
inline std::string logLine(const char* host, int y, int mo, int d, Clock start = {21, 0, 0},
                           Clock end = {21, 10, 0}) {
    char line[128];
    std::snprintf(line, sizeof line,
                  "%-29.29s %04d/%02d/%02d     %02d:%02d:%02d  %02d:%02d:%02d\r\n", host, y, mo, d,
                  start.h, start.m, start.s, end.h, end.m, end.s);
    return line;
}

}  // namespace nuvo::test
