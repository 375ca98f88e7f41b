#include "shastaPfdBridge.h"

#include "IemError.h"

namespace shasta_pfd_bridge {

const char *const kShastaPfdBridgeFile = "src\\libShasta.orvane\\shastaPfdBridge";

}  // namespace shasta_pfd_bridge

using namespace shasta_pfd_bridge;

void shastaSplitPedestal(const PfdParams &, DebugHandler *, const IemTPlane<short> &, IemTPlane<short> &,
                         IemTPlane<short> &) {
  throw IemError(IemErrUnspecified, "The pedestal filter is not part of this build.", kShastaPfdBridgeFile, __LINE__,
                 "shastaSplitPedestal");
}
