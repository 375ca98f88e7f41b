// An aggregate around one operation: the operation labelled, added, its
// input 0 shown as "input" and its output 0 as "output".
#pragma once

#include "DroskSmartPtr.h"
#include "ImaOperation.h"
#include "ImaTransformAggregate.h"

void orvAliasSoleMember(ImaTransformAggregate &aggregate, const DroskSmartPtr<ImaOperation> &operation,
                        const char *label);
