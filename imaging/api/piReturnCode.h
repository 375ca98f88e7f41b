// The one table of return codes of the exported interface.
#pragma once

#include <cstdint>

enum PIReturnCode : std::int32_t {
  kPISuccess = 0,
  kPIBaseFolderNotConvertible = -1,
  kPIOutOfMemory = -2,
  kPILogNotWritable = -3,
  kPIAdjustTransformUnusable = -4,
  kPIOutputTransformUnusable = -5,
  kPINoMmx = -7,
  kPIFileTypeUnknown = -15,
  kPICombinedTransformUnusable = -16,
  kPITableFileUnreadable = -19,
  kPIEngineNotStarted = -20,
  kPIDiskFull = -21,
  kPIDroskError = 98,
  kPIUnknownError = 99,
};
