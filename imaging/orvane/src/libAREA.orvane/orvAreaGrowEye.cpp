/*
 * Runs one eye's corrector through its stages in order and turns the first failure into a warning
 * and a false result.
 */
#include "orvAreaGrowEye.h"

#include <string>

#include "orvWarning.h"

bool orvAreaGrowEye(RE_Correct<std::int16_t> &corrector, JImage16 &picture, RE_Candidate &defect,
             const RE_SkinRegion &region, const RE_Parameters &set, std::int32_t index, const char *side) {
  corrector.Set_Defect(&picture, &defect, &region, &set);
  const char *stage = nullptr;
  // A non-zero return ends the chain, so after a failed locate neither grow nor correct runs.
  if (corrector.Locate_Defect() != 0)
    stage = "locate";
  else if (corrector.Grow_Defect() != 0)
    stage = "grow";
  else if (corrector.Correct_Defect() != 0)
    stage = "correct";
  if (stage == nullptr) return true;
  orvWarning(std::string("AREA could not ") + stage + " the " + side + " eye of skin region " +
             std::to_string(index) + "; that eye is left uncorrected");
  return false;
}

