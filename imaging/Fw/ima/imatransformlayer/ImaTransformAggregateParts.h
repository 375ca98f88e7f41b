// The two faces of an alias point, as the aggregate's code sees them: the
// output face of an input alias, the input face of an output alias; null
// for a point that is no alias.
#pragma once

#include "ImaAliasConnectionPoint.h"
#include "ImaInputConnectionPoint.h"
#include "ImaOutputConnectionPoint.h"

namespace ima_transform_aggregate_parts {

inline bool isAlias(const ImaConnectionPoint *cp) {
  return dynamic_cast<const ImaAliasConnectionPoint *>(cp) != nullptr;
}

inline ImaOutputConnectionPoint *outputFace(ImaConnectionPoint *cp) {
  return isAlias(cp) ? dynamic_cast<ImaOutputConnectionPoint *>(cp) : nullptr;
}

inline ImaInputConnectionPoint *inputFace(ImaConnectionPoint *cp) {
  return isAlias(cp) ? dynamic_cast<ImaInputConnectionPoint *>(cp) : nullptr;
}

}  // namespace ima_transform_aggregate_parts
