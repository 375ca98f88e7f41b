/*
 * Ranks element types by code, refusing code 0 on either side and testing the left first. Code 1
 * is accepted and ranks below byte.
 */
#include "IemType.h"

#include "IemError.h"
#include "IemErrorType.h"
#include "iemFormat.h"

bool IemType::operator>(const IemType &other) const {
  if (code_ == 0)
    throw IemError(IemErrUnsupportedPixelType, iemFormat("%s (in IemType::operator > )", name_), "IemType", __LINE__);
  if (other.code_ == 0)
    throw IemError(IemErrUnsupportedPixelType, iemFormat("%s (in IemType::operator > )", other.name_), "IemType",
                   __LINE__);
  return other.code_ < code_;
}
