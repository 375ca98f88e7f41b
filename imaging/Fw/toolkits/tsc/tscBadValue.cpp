/*
 * Builds the error and returns it by value; throwing is left to the caller.
 */
#include "tscBadValue.h"

TscError tscBadValue(const std::string &reason, const char *source, std::int32_t line) {
  return TscError(1, "Bad value error.", reason, source, line);
}
