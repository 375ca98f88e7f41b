/*
 * Runs one kernel and turns what it throws into an error value beside a null result; the second
 * function turns that back into an exception. A given output buffer is first offered to the kernel
 * for acceptance and then filled; without one the kernel makes its own.
 */
#include "imaCompute.h"

#include "DroskPlatform.h"
#include "ImaError.h"
#include "systemErrorText.h"

namespace ima_compute {

const char *const kImaComputeFile = "ImaCompute";

}  // namespace ima_compute

DroskSmartPtr<ImaRectBuffer> imaCompute(DroskError &error, DroskSmartPtr<ImaImageOp> op,
                                        DroskSmartPtr<ImaRectBuffer> output, int option) {
  using ima_compute::kImaComputeFile;
  error = ImaError(1, std::string(), kImaComputeFile, __LINE__);
  try {
    // Caught by the handlers below, so a null op comes back as code 4 with a null result.
    if (op.isNull()) throw ImaError(4, "imaCompute needs an op", kImaComputeFile, __LINE__);
    if (!output.isNull()) {
      if (!op->acceptsBuffer(*output, option)) {
        error = ImaError(3, "imaCompute: provided output rect buffer is not acceptable", kImaComputeFile, __LINE__);
        return DroskSmartPtr<ImaRectBuffer>();
      }
      op->genRect(*output, 0);
      return output;
    }
    // The whole output in one buffer at (0, 0); a kernel that cannot
    // describe its output raises its status.
    return op->computeOutput();
  } catch (const DroskError &failed) {
    error = failed;
  } catch (...) {
    error = ImaError(drosk_platform::lastErrorCode(), systemErrorText(), kImaComputeFile, __LINE__);
  }
  return DroskSmartPtr<ImaRectBuffer>();
}

DroskSmartPtr<ImaRectBuffer> imaComputeOrThrow(DroskSmartPtr<ImaImageOp> op, DroskSmartPtr<ImaRectBuffer> output,
                                               int option) {
  DroskError error;
  DroskSmartPtr<ImaRectBuffer> result = imaCompute(error, op, output, option);
  // The null result decides, not the error code. What is thrown is a DroskError, so a handler for
  // ImaError alone does not catch it.
  if (result.isNull()) throw DroskError(error);
  return result;
}
