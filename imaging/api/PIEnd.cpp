#include "CiColorCorrectionOrvane.h"
#include "PIExports.h"
#include "piErrorLog.h"
#include "piReturnCode.h"

// The engine's end reports nothing; what it throws is logged and PIEnd
// still answers 0, since the host has no other way to close.
extern "C" std::int32_t PI_EXPORT PIEnd() {
  try {
    piWrapper().end();
  } catch (...) {
    piLogUnknownError("PIEnd");
  }
  return kPISuccess;
}
