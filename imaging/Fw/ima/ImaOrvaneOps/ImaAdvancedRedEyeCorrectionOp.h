// The red-eye correction kernel for samples of type T (bytes or shorts):
// the whole picture as one tile, every red eye of its list corrected in
// it (both eyes of a pair after measuring their irises), at the level
// given for it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DroskMutex.h"
#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaImageOp.h"
#include "ImaRedEyeDefect.h"
#include "ImaSimpleValueOp.h"
#include "JImage.h"

class RE_Candidate;
class RE_Parameters;
class RE_SkinRegion;
template <class T>
class RE_Correct;

template <class T>
class ImaAdvancedRedEyeCorrectionOp : public ImaImageOp {
 public:
  using DefectSource = DroskSmartPtr<ImaValueOp<ImaRedEyeDefectList>>;

  // The list from `source`, fetched at the first computation.
  ImaAdvancedRedEyeCorrectionOp(const DroskSmartPtr<Ima2DImage> &image, std::int32_t bands,
                                const DefectSource &source, const RE_Parameters *parameters,
                                std::shared_ptr<const RE_Parameters> keep, const std::vector<double> &levels,
                                ImaRedEyeDefectList *correctedDefectsTarget, const std::string &imageName);
  // The list given.
  ImaAdvancedRedEyeCorrectionOp(const DroskSmartPtr<Ima2DImage> &image, std::int32_t bands,
                                const ImaRedEyeDefectList &defects, const RE_Parameters *parameters,
                                std::shared_ptr<const RE_Parameters> keep, const std::vector<double> &levels,
                                ImaRedEyeDefectList *correctedDefectsTarget, const std::string &imageName);
  ~ImaAdvancedRedEyeCorrectionOp() override;

  // The input's description over the whole picture; 719 for a missing
  // parameter set or a level out of range, 603 for samples other than T.
  bool outputInfo(ImaOutputInfo &info, int n) override;
  // The whole picture, corrected.
  void genRect(ImaRectBuffer &buffer, int n) override;
  // Never straight into a caller's buffer.
  bool acceptsDataOrg(const ImaDataOrg &, int) override { return false; }

  // Fewer levels than red eyes: the last level (0 with none) repeated.
  static void fillLevels(std::vector<double> &levels, std::size_t count);
  // The number of pixels to correct between none (-1) and the largest
  // grown area (1); 0 keeps what the growing chose.
  static std::int32_t levelledPixels(std::int32_t grown, std::int32_t largest, double level);
  // The candidate and skin region of a record, rescaled from the picture
  // the record was found in to a picture of width by height.
  static void fillCandidate(const ImaRedEyeDefect &record, std::int32_t width, std::int32_t height,
                            RE_Candidate &candidate, RE_SkinRegion &region);

  const ImaRedEyeDefectList &defects() const { return list; }
  const std::vector<double> &getLevels() const { return levels; }

 private:
  void fetchDefects();
  void correct(JImage<T> &picture, std::ostream *summary);
  void applyDefectLevel(ImaRedEyeDefect &record, RE_Correct<T> &corrector, double level);

  DroskSmartPtr<Ima2DImage> image;
  std::int32_t bands;
  DefectSource source;
  ImaRedEyeDefectList list;
  const RE_Parameters *parameters;
  std::shared_ptr<const RE_Parameters> keep;
  std::vector<double> levels;
  bool defectsFetched;
  std::string imageName;
  ImaRedEyeDefectList *correctedDefectsTarget;
  DroskMutex lock;
};

extern template class ImaAdvancedRedEyeCorrectionOp<std::uint8_t>;
extern template class ImaAdvancedRedEyeCorrectionOp<std::int16_t>;
