#include "OrvDyefadeParams.h"

#include <cstring>

OrvDyefadeParams::OrvDyefadeParams() {
  std::memset(intermediateImageDir, 0, sizeof intermediateImageDir);
  intermediateImageDir[0] = '.';
}

std::ostream &operator<<(std::ostream &stream, const OrvDyefadeParams &p) {
  return stream << "OrvDyefadeParams:\n"
                << "  writeIntermediateImages = " << p.writeIntermediateImages << "\n"
                << "  intermediateImageDir = " << p.intermediateImageDir << "\n"
                << "  input image resolution = " << p.inputHeight << "x" << p.inputWidth << "\n"
                << "  saturation threshold = " << p.saturationThreshold << "\n"
                << "  minimum check = " << p.minimumCheck << "\n"
                << "  citras option = " << p.citrasOption << "\n"
                << "  citras scalar = " << p.citrasScalar << "\n"
                << "  scale black offset = " << p.scaleBlackOffset << "\n"
                << "  scale white gain= " << p.scaleWhiteGain << "\n"
                << "  scale gamma correction = " << p.scaleGammaCorrection << "\n"
                << "  aim population mean = " << p.aimPopulationMean << "\n"
                << "  upper clip matrix coeff = " << p.upperClipMatrixCoeff << "\n"
                << "  white calibration scalar= " << p.whiteCalibrationScalar << "\n"
                << "  dmin = " << p.dmin << "\n"
                << "  user adjusted gamma scale = " << p.userGammaScale << "\n"
                << "  user adjusted brightness scale = " << p.userBrightnessScale << "\n"
                << "  user adjusted x value adjustment = " << p.userXValueAdjustment << "\n";
}
