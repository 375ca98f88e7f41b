/*
 * Opens a process-wide switch around a single connect call, then puts back the saved value rather
 * than false, so a caller that had already allowed such connections keeps them.
 */
#include "imaConnectAcrossAggregates.h"

#include "ImaInputConnectionPoint.h"

void imaConnectAcrossAggregates(ImaOperation &operation, ImaOutputConnectionPoint *output) {
  const bool allowed = ImaInputConnectionPoint::crossAggregateConnectionsAllowed();
  ImaInputConnectionPoint::setCrossAggregateConnectionsAllowed(true);
  try {
    operation.connectPrimaryInput(output);
  } catch (...) {
    ImaInputConnectionPoint::setCrossAggregateConnectionsAllowed(allowed);
    throw;
  }
  ImaInputConnectionPoint::setCrossAggregateConnectionsAllowed(allowed);
}
