// Connects the primary input of an operation that belongs to no aggregate
// (an operation's internal helper, such as its pad operation) to an output
// that may lie inside one. Connections across aggregates are permitted for
// this call only: the process-wide switch returns to what it was, also when
// the connection fails.
#pragma once

#include "ImaOperation.h"
#include "ImaOutputConnectionPoint.h"

void imaConnectAcrossAggregates(ImaOperation &operation, ImaOutputConnectionPoint *output);
