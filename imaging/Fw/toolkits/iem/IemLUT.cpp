/*
 * Implements the handle of a lookup table, forwarding to the table in the shared body.
 */
#include "IemLUT.h"

#include "IemError.h"
#include "iemFormat.h"

IemLUT::IemLUT(const IemType &type, std::int32_t size, std::int32_t offset, double start, double step)
    : body(new IemLUTData(type, size, offset, start, step)) {}

IemLUT::~IemLUT() = default;

// Needs a handle with a body, which a default-constructed one lacks.
void IemLUT::invert() { body->getTable()->invert(); }

bool IemLUT::isValid() const {
  // Short-circuit order matters: each test guards the pointer that the next one follows.
  return body && body->getTable() != nullptr && body->getTable()->getEntries() != nullptr &&
         body->getTable()->getSize() > 0;
}

void IemLUT::checkValid(const char *context) const {
  if (!isValid())
    throw IemError(IemErrEmptyObject, iemFormat("IemLUT Validity check failure. %s", context), "IemLUT", __LINE__);
}
