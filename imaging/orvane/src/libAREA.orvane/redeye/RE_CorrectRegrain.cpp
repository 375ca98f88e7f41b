// Grain over the corrected area, so that it does not look smoother than the
// film around it.
#include "RE_CorrectBase.h"
#include "RE_Parameters.h"
#include "RE_Rand.h"
#include "RE_Round.h"

std::int16_t RE_CorrectBase::Regrain_Defect() {
  if (outputImage == nullptr || extendedMask == nullptr || parameters == nullptr) return -1;
  const double amount = 2.0 * parameters->Regrain;
  const std::int32_t maxValue = parameters->MaxValue;
  for (std::int32_t y = 1; y <= outputImage->height; ++y)
    for (std::int32_t x = 1; x <= outputImage->width; ++x) {
      if (extendedMask->at(x, y) == 0) continue;
      for (std::int32_t p = 1; p <= outputImage->planes; ++p) {
        // Drawn even when the amount is 0: the sequence other users see
        // does not depend on it.
        const double r = RE_Rand::Next();
        std::int16_t &sample = outputImage->at(x, y, p);
        const double n = sample + (r / RE_Rand::kMax - 0.5) * amount;
        if (n <= 0.0)
          sample = 0;
        else if (n > maxValue)
          sample = static_cast<std::int16_t>(maxValue);
        else
          sample = static_cast<std::int16_t>(RE_Round(n));
      }
    }
  if (Debugging()) outputImage->writeTiff(Stage_Path("correction_regrained").c_str());
  return 0;
}
