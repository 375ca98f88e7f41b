#include "applyCollectorEvidence.h"

#include <vector>

bool applyCollectorEvidence(BnTree &network, const OrvFleshEvidence &evidence) {
  // The node names of a network are at most 79 characters long; a longer
  // name is cut to that, never read past.
  const std::string name = evidence.name.substr(0, BnTree::kNameLength);
  std::vector<double> values(evidence.values);
  std::int32_t count = static_cast<std::int32_t>(values.size());
  return network.setEvidence(name, values.data(), count, evidence.hard ? BnTree::kHard : BnTree::kLikelihood) == 0;
}
