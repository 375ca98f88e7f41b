/*
 * Closes by erasing the registry's entry; a second close reports failure.
 */
#include "InternetRegistry.h"

std::int32_t InternetCloseHandle(InternetHandle handle) {
  if (!InternetRegistry::instance().remove(handle)) return internetOutcome(kInternetErrorIncorrectHandleType, 0);
  return internetOutcome(0, 1);
}
