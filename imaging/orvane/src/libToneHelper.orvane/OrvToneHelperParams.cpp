/*
 * Copies, checks and prints the settings record. The tree checks and the tree dump are handed to
 * OrvDecisionTree together with orvToneHelperTreeOwner, so the shared tree code works with the
 * tone helper's own metrics.
 */
#include "OrvToneHelperParams.h"

namespace orv_tone_helper_params {

// With the default low range the line reads "  lowToneRange = 600 1149".
std::ostream &printRange(std::ostream &stream, const char *label, const OrvToneRange &range) {
  return stream << label << range.from << " " << range.to << "\n";
}

}  // namespace orv_tone_helper_params

using namespace orv_tone_helper_params;

// Lists the members by hand because key and version must stay as they are in the target. A new
// member has to be added here too; the defaulted copy constructor picks it up by itself, so
// forgetting it would make the two kinds of copy differ.
OrvToneHelperParams &OrvToneHelperParams::operator=(const OrvToneHelperParams &other) {
  if (this == &other) return *this;
  maxValue = other.maxValue;
  thresholdMultiplier = other.thresholdMultiplier;
  thresholdReductionFactor = other.thresholdReductionFactor;
  minEdgeThreshold = other.minEdgeThreshold;
  minEdgeRatio = other.minEdgeRatio;
  smoothingSizeFactor = other.smoothingSizeFactor;
  smoothingSigma = other.smoothingSigma;
  lowToneRange = other.lowToneRange;
  midLowToneRange = other.midLowToneRange;
  midHighToneRange = other.midHighToneRange;
  highToneRange = other.highToneRange;
  DecisionTree = other.DecisionTree;
  DeiDecisionTree = other.DeiDecisionTree;
  return *this;
}

// The parameter reader calls this after each tree it loads, and a null result means the tree
// passed.
OrvErrorPtr OrvToneHelperParams::verifyDecisionTree(const OrvDecisionTree &tree) {
  return tree.verify(orvToneHelperTreeOwner);
}

OrvErrorPtr OrvToneHelperParams::checkDecisionNode(std::int32_t index, const OrvDecisionTree &tree) {
  return tree.checkNode(index, orvToneHelperTreeOwner);
}

std::ostream &operator<<(std::ostream &stream, const OrvToneHelperParams &p) {
  stream << "OrvToneHelperParams\n"
         << "  key = " << p.key << "\n"
         << "  version = " << p.version << "\n"
         << "  maxValue = " << p.maxValue << "\n"
         << "  thresholdMultiplier = " << p.thresholdMultiplier << "\n"
         << "  thresholdReductionFactor = " << p.thresholdReductionFactor << "\n"
         << "  minEdgeThreshold = " << p.minEdgeThreshold << "\n"
         << "  minEdgeRatio = " << p.minEdgeRatio << "\n"
         << "  smoothingSizeFactor = " << p.smoothingSizeFactor << "\n"
         << "  smoothingSigma = " << p.smoothingSigma << "\n";
  printRange(stream, "  lowToneRange = ", p.lowToneRange);
  printRange(stream, "  midLowToneRange = ", p.midLowToneRange);
  printRange(stream, "  midHighToneRange = ", p.midHighToneRange);
  printRange(stream, "  highToneRange = ", p.highToneRange);
  // The counts are taken from the node vectors at the time of printing, so they can't disagree
  // with the trees printed below them.
  stream << "  nDecisionTreeNodes = " << p.nDecisionTreeNodes() << "\n";
  p.DecisionTree.print(stream, "  DecisionTree = ", orvToneHelperTreeOwner);
  stream << "  nDecisionTreeNodesDei = " << p.nDecisionTreeNodesDei() << "\n";
  p.DeiDecisionTree.print(stream, "  DeiDecisionTree = ", orvToneHelperTreeOwner);
  return stream;
}
