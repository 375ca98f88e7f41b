/*
 * Refuses a null path, zeroing the output handle if there is one, and otherwise delegates to
 * jxLoadProfileFile.
 */
#include "JxStatusCode.h"
#include "jxLoadProfileFile.h"

JxStatus JxProfileLoadProfile(JxHandle context, const char *path, std::uint32_t, JxHandle *profile) {
  if (path == nullptr) {
    if (profile != nullptr) *profile = 0;
    return kJxBadArgument;
  }
  return jxLoadProfileFile(context, path, profile);
}
