/*
 * Ties the general decision tree code to Dei by passing orvDeiTreeOwner to its checks and its
 * print, and writes the settings as text.
 */
#include "OrvDeiParams.h"

OrvErrorPtr OrvDeiParams::verifyDecisionTreee(const OrvDecisionTree &tree) { return tree.verify(orvDeiTreeOwner); }

OrvErrorPtr OrvDeiParams::checkDecisionNode(std::int32_t index, const OrvDecisionTree &tree) {
  return tree.checkNode(index, orvDeiTreeOwner);
}

std::ostream &operator<<(std::ostream &stream, const OrvDeiParams &p) {
  stream << "OrvDeiParams:\n"
         << "  adjToneHelperDeiValue = " << p.adjToneHelperDeiValue << "\n";
  for (const OrvDeiWeight &weight : p.weights) stream << "  Dei " << weight.name << " Weight = " << weight.weight << "\n";
  stream << "  nDecisionNodes = " << p.nDecisionNodes() << "\n";
  // A tree with no nodes is printed as NULL.
  p.DecisionTree.print(stream, "  DecisionTree = ", orvDeiTreeOwner);
  return stream;
}
