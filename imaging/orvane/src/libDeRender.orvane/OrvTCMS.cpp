/*
 * Brackets a render transform's use of the colour library: the process-wide join comes first and
 * the calling thread's registration second, and terminateTCMS undoes them in reverse order.
 * Exceptions thrown by the library calls stop here and come back as 402 errors, so a caller only
 * has to compare the returned pointer with orvNoError.
 */
#include "OrvTCMS.h"

#include "DroskError.h"
#include "ImaICCInitializer.h"
#include "orvNoError.h"

OrvErrorPtr OrvTCMS::initializeTCMS(JxHandle &handle) {
  const char *const function = "OrvTCMS::initializeTCMS()";
  bool joined = false;
  try {
    ImaICCInitializer::initialize();
    joined = true;
    ImaICCInitializer::initializeThread();
    handle = ImaICCInitializer::getHandle();
    return orvNoError;
  } catch (const DroskError &error) {
    // The flag is set only once initialize has returned, so a throw from initialize itself is not
    // answered with a terminate.
    if (joined) ImaICCInitializer::terminate();
    return OrvError::createFromString(402, function, error.getMessage(), kOrvColorSpaceFile, __LINE__);
  } catch (...) {
    if (joined) ImaICCInitializer::terminate();
    return OrvError::create(402, function, "last chance exception caught attempting Ima init Tcms macros",
                            kOrvColorSpaceFile, __LINE__);
  }
}

OrvErrorPtr OrvTCMS::terminateTCMS() {
  const char *const function = "OrvTCMS::terminateTCMS()";
  try {
    ImaICCInitializer::terminateThread();
    ImaICCInitializer::terminate();
    return orvNoError;
  } catch (const DroskError &error) {
    return OrvError::createFromString(402, function, error.getMessage(), kOrvColorSpaceFile, __LINE__);
  } catch (...) {
    return OrvError::create(402, function, "last chance exception caught in OrvTCMS::terminateTCMS destructor",
                            kOrvColorSpaceFile, __LINE__);
  }
}
