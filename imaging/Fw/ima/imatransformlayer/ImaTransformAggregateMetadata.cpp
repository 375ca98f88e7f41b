// The aggregate's part in a metadata query: the question goes to the member
// behind the output it arrived through, not to the aggregate's inputs.
#include <vector>

#include "ImaInputConnectionPoint.h"
#include "ImaOutputConnectionPoint.h"
#include "ImaTransformAggregate.h"
#include "ImaTransformAggregateParts.h"

namespace ima_transform_aggregate_metadata {

// Clears the walk flags of a transform's inputs for as long as it lives,
// so that a query that must stay inside an aggregate cannot leave through
// its input aliases; the flags come back however the query ends.
class HeldWalkFlags {
 public:
  explicit HeldWalkFlags(ImaTransform &transform) : owner(transform) {
    for (std::size_t i = 0; i < owner.inputCount(); ++i) {
      ImaInputConnectionPoint *input = owner.getInputCP(static_cast<std::int32_t>(i));
      saved.push_back(input->upstreamEnabled);
      input->upstreamEnabled = false;
    }
  }
  ~HeldWalkFlags() {
    for (std::size_t i = 0; i < saved.size() && i < owner.inputCount(); ++i)
      owner.getInputCP(static_cast<std::int32_t>(i))->upstreamEnabled = saved[i];
  }
  HeldWalkFlags(const HeldWalkFlags &) = delete;
  HeldWalkFlags &operator=(const HeldWalkFlags &) = delete;

 private:
  ImaTransform &owner;
  std::vector<bool> saved;
};

}  // namespace ima_transform_aggregate_metadata

void ImaTransformAggregate::forwardMetadataQuery(MetadataKeys &keys, MetadataResults &results, std::int32_t mode,
                                                 bool keepKeys, bool merge, ImaOutputConnectionPoint *via,
                                                 std::int32_t option) {
  using namespace ima_transform_aggregate_metadata;
  if (metadataModeOverrideSet) mode = metadataModeOverride;
  ImaOutputConnectionPoint *arrival = via;
  if (arrival == nullptr) {
    // Without outputs there is no member to ask: the inputs are asked as
    // any transform asks them.
    if (outputCount() == 0) {
      ImaTransform::forwardMetadataQuery(keys, results, mode, keepKeys, merge, via, option);
      return;
    }
    arrival = getOutputCP(0);
  }
  ImaInputConnectionPoint *side = ima_transform_aggregate_parts::inputFace(arrival);
  ImaOutputConnectionPoint *memberOutput = side == nullptr ? nullptr : side->getConnectedOutput(true);
  if (memberOutput == nullptr || memberOutput->owner == nullptr) return;
  if (mode != 0) {
    memberOutput->owner->getMetadata(keys, results, mode, keepKeys, merge, memberOutput, option);
    return;
  }
  const HeldWalkFlags held(*this);
  memberOutput->owner->getMetadata(keys, results, mode, keepKeys, merge, memberOutput, option);
}
