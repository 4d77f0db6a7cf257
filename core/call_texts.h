// The texts of a listed call (core/call_list.h), as the call list dialog shows them and the
// report gives them: one row of columns separated by tabs, a row of the table a spreadsheet
// takes, and the lines that explain the call's charges. Shift-JIS, in fixed buffers.
#pragma once

#include "core/call_list.h"
#include "platform/sjis.h"
#include "records/records.h"

namespace nuvo {

inline constexpr int kCallRowBytes = 192;
inline constexpr int kCallLineBytes = 128;
inline constexpr int kMostCallLines = 18;

// The columns of the dialog's list: date, start, connect time, host, the charge booked in the
// period, the access charge and the running total ("11/20\t21:00:00\t10:00\tNIFTY\t40\t48\t88").
void callRowText(const CallEntry& call, const HostTable& table, char (&out)[kCallRowBytes]) noexcept;

// The table the clipboard takes, separated by tabs: its heading, and one row a call (a host
// name with a quote in it is put within quotes).
void callTableHeading(char (&out)[kCallRowBytes]) noexcept;
void callTableRow(const CallEntry& call, const HostTable& table, char (&out)[kCallRowBytes]) noexcept;

// The lines that explain the call: when and where, the days and their names, the telephone
// charge with its rate stretches and the part booked in the period, the access charge and the
// rule that made it, the service's part and the running total.
struct CallLines {
    int count;
    char line[kMostCallLines][kCallLineBytes];
};
void callLines(const CallEntry& call, const CallList& list, const HostTable& table,
               CallLines& out) noexcept;

// The name of a rate period ("昼間", "夜間", "深夜・休日") and of an access rule.
const platform::SjisText& ratePeriodName(RatePeriod period) noexcept;
const platform::SjisText& accessChargingName(AccessCharging how) noexcept;

// The connect time of the call as logged: end - start, a day added when it ran past midnight.
std::uint32_t connectSeconds(const CallEntry& call) noexcept;

}  // namespace nuvo
