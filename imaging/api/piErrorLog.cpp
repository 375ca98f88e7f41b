/*
 * Formats each report as one text block and passes it to a shared append, which opens the log
 * named in the interface state and writes the block under one process-wide lock. The functions
 * that log an exception also return the code for it, so a catch clause can return their result
 * directly. A block that cannot be formatted or written leaves that code as it was; only the
 * session start turns such a failure into a code of its own.
 */
#include "piErrorLog.h"

#include <cstring>
#include <string>

#include "DroskError.h"
#include "DroskMutex.h"
#include "DroskMutexLock.h"
#include "DroskProcessWide.h"
#include "DroskPlatform.h"
#include "PmtError.h"
#include "droskFormat.h"
#include "piInterfaceState.h"
#include "piReturnCode.h"

namespace pi_error_log {

// Blocks of calls on other threads would interleave line by line in the
// file; one lock keeps each block whole.
DroskProcessWide<DroskMutex> appendLock;

// Text mode, as the log is a text file of the platform.
bool append(const std::string &block) {
  try {
    // Declared before the file, so the file is destroyed first and the lock is still held while it
    // closes.
    DroskMutexLock held(&appendLock.get());
    drosk_platform::File file;
    if (!file.openWide(piInterfaceState().logPath, u"at")) return false;
    file.write(block.data(), block.size());
    return true;
  } catch (...) {
    return false;
  }
}

std::string opening(const char *context, const char *what) {
  return droskFormat("\n\n%s Error\n", context) + droskFormat("%s\n", what);
}

// A null pointer for "%s" or strstr is undefined behaviour, so null texts become empty ones first.
const char *orEmpty(const char *text) { return text == nullptr ? "" : text; }

}  // namespace pi_error_log

std::int32_t piLogSessionStart() {
  try {
    const drosk_platform::LocalTime now = drosk_platform::localTimeNow();
    return pi_error_log::append(droskFormat("PI Started: %02d/%02d/%04d %02d:%02d\n\n", now.month, now.day, now.year,
                                            now.hour, now.minute))
               ? kPISuccess
               : kPILogNotWritable;
  } catch (...) {
    return kPILogNotWritable;
  }
}

std::int32_t piLogDroskError(const char *context, const DroskError &error) {
  std::int32_t code = kPIDroskError;
  // This runs inside the catch clause of an export, where a second exception would escape to the
  // host; a failure while formatting is therefore swallowed.
  try {
    const char *message = pi_error_log::orEmpty(error.getMessage());
    // Decided before the block is written, so a full disk that also stops the log still answers
    // -21. Both conditions must hold: the same message under code 13 stays 98.
    if (error.getCode() == 130 && std::strstr(message, "error code = 112") != nullptr) code = kPIDiskFull;
    pi_error_log::append(pi_error_log::opening(pi_error_log::orEmpty(context), "An DroskError exception was thrown: ") +
                         droskFormat("    Component : %s\n", error.getComponent().c_str()) +
                         droskFormat("    Error Code: %d\n", static_cast<int>(error.getCode())) +
                         droskFormat("    Filename  : %s\n", pi_error_log::orEmpty(error.getFileName())) +
                         droskFormat("    Line num  : %d\n", static_cast<int>(error.getLine())) +
                         droskFormat("    Message   : %s\n", message));
  } catch (...) {
  }
  return code;
}

std::int32_t piLogPmtError(const char *context, PmtError &error) {
  try {
    pi_error_log::append(pi_error_log::opening(pi_error_log::orEmpty(context), "An DroskError exception was thrown: ") +
                         droskFormat("    Component  : %s\n", error.component.c_str()) +
                         droskFormat("    Error Code : %d\n", static_cast<int>(error.getCode())) +
                         droskFormat("    Filename   : %s\n", error.getFile().c_str()) +
                         droskFormat("    Line num   : %d\n", static_cast<int>(error.getLine())) +
                         droskFormat("    Message    : %s\n", pi_error_log::orEmpty(error.getDescription())));
  } catch (...) {
  }
  return kPIDroskError;
}

std::int32_t piLogUnknownError(const char *context) {
  try {
    pi_error_log::append(pi_error_log::opening(pi_error_log::orEmpty(context), "An unknown exception was caught."));
  } catch (...) {
  }
  return kPIUnknownError;
}

// Returns nothing, so a caller can log a note and carry on, as the Exif save does with code 0 when
// its side file cannot be read.
void piLogReturnCode(const char *context, const char *text, std::int32_t code) {
  try {
    pi_error_log::append(
        droskFormat("\n\n%s Error\n", pi_error_log::orEmpty(context)) +
        droskFormat("Error thrown by %s with return code %d\n", pi_error_log::orEmpty(text), static_cast<int>(code)));
  } catch (...) {
  }
}
