/*
 * Declares the block-tone settings on a node and later judges them together with its sample types.
 * The names and types declared here must match what ImaCitrasParams::fromAttributes reads, or that
 * reading throws.
 */
#include "blockToneAttributes.h"

#include "checkPrimaryDataTypes.h"
#include "declareAttribute.h"

void declareBlockToneSettings(ImaOperation &node, const ImaCitrasParams &p) {
  declareAttribute("sigma", p.sigma, &node);
  declareAttribute("blockSize", p.blockSize, &node);
  declareAttribute("minAvoidance", p.minAvoidance, &node);
  declareAttribute("maxGradient", p.maxGradient, &node);
  declareAttribute("lowGradientThreshold", p.lowGradientThreshold, &node);
  declareAttribute("highGradientThreshold", p.highGradientThreshold, &node);
  declareAttribute("bDoClipping", p.bDoClipping, &node);
  declareAttribute("minValue", p.minValue, &node);
  declareAttribute("maxValue", p.maxValue, &node);
}

void checkBlockToneSetUp(ImaOperation &node, const char *file) {
  // The settings are not looked at when the sample types fail, so the type error is the one that
  // remains.
  if (!checkPrimaryDataTypes(node, {ImaDataType::Short, ImaDataType::UnsignedChar}, 50, file)) return;
  const ImaError checked = ImaCitrasParams::fromAttributes(&node).check();
  if (checked.getCode() == 1)
    node.clearStatus();
  else
    node.setStatus(checked);
}
