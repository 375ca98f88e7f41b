// The exported interface's error log: one block appended per report to
// <base>\Logs\KorvelErrorLogPI.txt, the file opened and closed around each
// block, one block at a time. A log that cannot be opened drops the block
// and changes no result; the writers never throw. The library never creates
// the Logs folder.
#pragma once

#include <cstdint>

class DroskError;
class PmtError;

// "PI Started: MM/DD/YYYY HH:MM" and a blank line; 0, or -3 when the log
// cannot be opened.
std::int32_t piLogSessionStart();
// The error's component, code, file, line and message; the result is the
// code the exports answer for it: -21 for code 130 with "error code = 112"
// in its message (a full disk), else 98.
std::int32_t piLogDroskError(const char *context, const DroskError &error);
// The same fields in the metadata toolkit's labels; 98.
std::int32_t piLogPmtError(const char *context, PmtError &error);
// 99.
std::int32_t piLogUnknownError(const char *context);
void piLogReturnCode(const char *context, const char *text, std::int32_t code);
