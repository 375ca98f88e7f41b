#include "OrvArfOperand.h"

#include "orvPrintLutLine.h"

namespace orv_arf_operand {

const char *const kOrvArfOperandFile = "src\\libArf.orvane\\OrvArfOperand";

const char *directionText(std::int32_t dir) {
  switch (dir) {
    case 1:
      return "LEFT_TO_RIGHT";
    case 2:
      return "RIGHT_TO_LEFT";
    case 3:
      return "TOP_TO_BOTTOM";
    case 4:
      return "BOTTOM_TO_TOP";
    default:
      return "UNKNOWN!";
  }
}

}  // namespace orv_arf_operand

OrvErrorPtr OrvArfOperand::dup(OrvOperand *&copy) {
  return dupReporting(copy, "OrvArfOperand::dup", "Failed in 'new OrvArfOperand'.",
                      orv_arf_operand::kOrvArfOperandFile);
}

std::int32_t OrvArfOperand::extractTags(TagPacker &packer) {
  params.passes.clear();
  nextPass = OrvArfPass();
  return OrvNamedOperand::extractTags(packer);
}

std::ostream &OrvArfOperand::print(std::ostream &stream) {
  stream << "OrvArfOperand:\n"
         << "  name = " << name << "\n"
         << "  type = ORV_ARF_OPERAND\n"
         << "OrvArfParams:\n"
         << "  lpfSigma = " << params.lpfSigma << "\n"
         << "  lpfSize = " << params.lpfSize << "\n"
         << "  blockSize = " << params.blockSize << "\n"
         << "  minValue = " << params.minValue << "\n"
         << "  maxValue = " << params.maxValue << "\n"
         << "  nPasses = " << params.passes.size() << "\n";
  std::size_t number = 0;
  for (const OrvArfPass &pass : params.passes) {
    const std::string prefix = "  pass" + std::to_string(++number) + ".";
    stream << "  # Pass #" << number << ":\n"
           << prefix << "dir = " << orv_arf_operand::directionText(pass.dir) << "\n"
           << prefix << "maxGradient = " << pass.maxGradient << "\n"
           << prefix << "nGradientStops = " << pass.nGradientStops << "\n"
           << prefix << "stopValue = " << pass.stopValue << "\n"
           << prefix << "lowGradientThreshold = " << pass.lowGradientThreshold << "\n"
           << prefix << "highGradientThreshold = " << pass.highGradientThreshold << "\n"
           << prefix << "maxBlurring = " << pass.maxBlurring << "\n"
           << prefix << "minBlurring = " << pass.minBlurring << "\n";
  }
  stream << "  lutSize = " << table.lutSize << "\n";
  return orvPrintLutLine(stream, "  ToneLut = ", table.toneLut.empty() ? nullptr : table.toneLut.data(),
                         static_cast<std::int32_t>(table.toneLut.size()));
}
