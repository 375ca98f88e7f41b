// The statuses of our TAMSORCMS layer; JxGetErrorText gives their texts.
#pragma once

#include "TamsorCms.h"

enum JxStatusCode : JxStatus {
  kJxOk = 0,
  kJxBadContext = 1,
  kJxBadArgument = 2,
  kJxFileNotOpened = 3,
  kJxNotAProfile = 4,
  kJxBadProfileHandle = 5,
  kJxNoTransform = 6,
  kJxBadXformHandle = 7,
  kJxLayoutMismatch = 8,
  kJxNoMemory = 9,
  kJxBadSampleCode = 10,
  kJxUnknownSelector = 11,
  kJxCannotJoin = 12,
  kJxBadLut = 13,
};

// The largest profile image the loaders take, from a file or from memory.
constexpr long kJxMostProfileBytes = 64L * 1024 * 1024;
