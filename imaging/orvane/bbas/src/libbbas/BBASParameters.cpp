/*
 * Prints a parameter set as labelled text, one field after another, through a small helper that
 * writes the label and hands back the stream for the value.
 */
#include "BBASParameters.h"

std::ostream &operator<<(std::ostream &stream, const BBASParameters &p) {
  // Returning the stream lets the value and the newline be chained onto the label.
  const auto line = [&stream](const char *label) -> std::ostream & { return stream << "\t" << label << " = "; };
  stream << "#BBASsParameters:\n";
  line("KEY") << p.key << "\n";
  line("VERSION") << p.version << "\n";
  // Floats follow the formatting already set on the stream; by default 1.0f prints as 1.
  line("BACKGROUND_GAIN") << p.backGroundGain << "\n";
  line("NOISY_GAIN") << p.noisyGain << "\n";
  // Flags are turned into integers, so they print as 1 or 0 even on a stream set to boolalpha.
  line("BETTER_SNR") << (p.bBetterSNR ? 1 : 0) << "\n";
  line("GAUSSIAN_FILTER_SIZE") << p.gaussianFilterSize << "\n";
  line("SHARPEN_MAX_BELIEF") << (p.bSharpenMaxBelief ? 1 : 0) << "\n";
  line("MIN_EDGE_VALUE") << p.minEdgeValue << "\n";
  line("CORE") << p.core << "\n";
  line("APPLY_SQRT") << (p.bApplySqrt ? 1 : 0) << "\n";
  line("AMOS_ONLY") << (p.bAmosOnly ? 1 : 0) << "\n";
  line("NO_AMOS") << (p.bNoAmos ? 1 : 0) << "\n";
  line("AMOS_WINDOW_SIZE") << p.amosWindowSize << "\n";
  line("AMOS_SLOPE") << p.amosSlope << "\n";
  line("NOISY_SNR_HIGH") << p.noisySNRHigh << "\n";
  line("NOISY_SNR_LOW") << p.noisySNRLow << "\n";
  line("BETTER_EDGE") << (p.bBetterEdge ? 1 : 0) << "\n";
  line("HP_ATTENUATE") << p.hpAttenuate << "\n";
  line("NOISE_AVERAGE_DOWN") << p.noiseAverageDown << "\n";
  line("NOISE_AVERAGE_DOWN_SCALE") << p.noiseAverageDownScale << "\n";
  line("MIN_NOISE_TABLE_VALUE") << p.minNoiseTableValue << "\n";
  line("NOISE_BLUR") << p.noiseBlur << "\n";
  return stream;
}
