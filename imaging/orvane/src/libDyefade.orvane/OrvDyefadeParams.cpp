/*
 * Sets up the folder text of a fresh record and prints a record as labelled lines; the numeric
 * defaults stand with the fields.
 */
#include "OrvDyefadeParams.h"

#include <cstring>

OrvDyefadeParams::OrvDyefadeParams() {
  // The whole field is zeroed, not just its start, because the record is later copied byte for
  // byte and leftover memory would travel with it. The zero at index 1 also ends the default text
  // ".".
  std::memset(intermediateImageDir, 0, sizeof intermediateImageDir);
  intermediateImageDir[0] = '.';
}

std::ostream &operator<<(std::ostream &stream, const OrvDyefadeParams &p) {
  // The labels are for reading and mostly differ from the names the parameter file uses: "minimum
  // check" is MinCheck and "upper clip matrix coeff" is UpperClipXvalue. The output is therefore
  // no input for the file reader.
  return stream << "OrvDyefadeParams:\n"
                << "  writeIntermediateImages = " << p.writeIntermediateImages << "\n"
                << "  intermediateImageDir = " << p.intermediateImageDir << "\n"
                << "  input image resolution = " << p.inputHeight << "x" << p.inputWidth << "\n"
                << "  saturation threshold = " << p.SaturationThreshold << "\n"
                << "  minimum check = " << p.MinCheck << "\n"
                << "  citras option = " << p.CitrasOption << "\n"
                << "  citras scalar = " << p.CitrasScalar << "\n"
                << "  scale black offset = " << p.ScaleBlackOffset << "\n"
                << "  scale white gain= " << p.ScaleWhiteGain << "\n"
                << "  scale gamma correction = " << p.ScaleGammaCorrection << "\n"
                << "  aim population mean = " << p.AimPopulationMean << "\n"
                << "  upper clip matrix coeff = " << p.UpperClipXvalue << "\n"
                << "  white calibration scalar= " << p.WhiteCalibrationScalar << "\n"
                << "  dmin = " << p.Dmin << "\n"
                << "  user adjusted gamma scale = " << p.GammaScale << "\n"
                << "  user adjusted brightness scale = " << p.BrightnessScale << "\n"
                << "  user adjusted x value adjustment = " << p.XIncrementalValue << "\n";
}
