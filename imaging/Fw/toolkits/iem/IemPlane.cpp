/*
 * Implements handle assignment and cloning: assigning shares the other body after a virtual type
 * check, and clone wraps a new one.
 */
#include "IemPlane.h"

#include "IemError.h"

IemPlane::IemPlane(const IemType &type, std::int32_t rows, std::int32_t cols, void *block, bool owns)
    : body(iemNewPlaneData(type, rows, cols, block, owns)) {}

IemPlane &IemPlane::operator=(const IemPlane &other) {
  if (other.body == body) return *this;
  // An empty source skips the check, since its type can't be read.
  if (other.body) checkAssignable(other);
  body = other.body;
  return *this;
}

IemPlane::~IemPlane() = default;

void IemPlane::checkValid(const char *) const {
  if (!isValid()) throw IemError(IemErrInvalidObject, "", "IemPlane", __LINE__);
}

IemPlane IemPlane::clone() const { return IemPlane(body->clone()); }
