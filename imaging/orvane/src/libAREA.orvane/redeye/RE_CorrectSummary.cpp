// The log lines of one corrected defect and the file of its member pixels.
#include <iomanip>
#include <string>

#include "RE_Candidate.h"
#include "RE_CorrectBase.h"
#include "RE_Round.h"
#include "RE_SkinRegion.h"

namespace RE_CorrectSummary_file {

// A seed coordinate of the detection image at picture scale; a candidate
// that does not say which size it was found at is taken at picture scale.
std::int64_t toPicture(std::int16_t seed, std::int32_t pictureSide, std::int16_t detectionSide) {
  if (detectionSide <= 0) return seed;
  return RE_Round(double(seed) * pictureSide / detectionSide);
}

}  // namespace RE_CorrectSummary_file

std::int32_t RE_CorrectBase::Print_Summary(std::ostream &out, const char *name) const {
  namespace F = RE_CorrectSummary_file;
  if (candidate == nullptr || region == nullptr) return -1;
  const RE_Candidate &defect = *candidate;
  const std::int64_t x = F::toPicture(defect.seed[0], pictureWidth, defect.detectionImageSize[0]);
  const std::int64_t y = F::toPicture(defect.seed[1], pictureHeight, defect.detectionImageSize[1]);
  out << "\n\n Defect found in REGION_NUMBER " << std::setw(6) << region->regionNumber << " CANDIDATE_NUMBER "
      << std::setw(7) << defect.number << "\n DEFECT_LOCATION " << std::setw(9) << x << std::setw(9) << y
      << " DEFECT_SCORE " << std::setw(9) << defect.score1 << " RESULTS_SCORE " << std::setw(9) << region->score;

  // Without a debug folder there is nowhere to save the list; the name in
  // the log is then empty.
  const std::string path = Debug_Path("redeye_region_" + std::to_string(region->regionNumber) + "_candidate_" +
                                          std::to_string(defect.number) + "_member.list",
                                      name);
  out << "\n\n Defect pixel locations saved in file: " << std::setw(40) << path;
  const std::int32_t saved = path.empty() ? -1 : defect.pixelList.Write_Text(path.c_str());

  out << "\n\n NUMBER_REDEYE_PIXELS" << std::setw(7) << defect.noRedeyePixels << "\n\n MAX_REDEYE_PIXELS"
      << std::setw(7) << defect.maxRedeyePixels;
  return saved == 0 ? 0 : -1;
}
