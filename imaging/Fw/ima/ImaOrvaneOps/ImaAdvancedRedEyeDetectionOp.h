// The red-eye detection kernel for samples of type T (bytes or shorts):
// runs the engine once over the whole picture and answers the red eyes it
// found, two records per eye pair in automatic mode, one per defect in
// manual mode.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaRedEyeDefect.h"
#include "ImaSimpleValueOp.h"

class RE_Candidate;
class RE_Indicator;
class RE_Parameters;
class RE_Progress;
class RE_SkinRegion;

template <class T>
class ImaAdvancedRedEyeDetectionOp : public ImaValueOp<ImaRedEyeDefectList> {
 public:
  // `keep` holds the parameter set alive when the operation owns it.
  ImaAdvancedRedEyeDetectionOp(const DroskSmartPtr<Ima2DImage> &image, std::int32_t bands,
                               const RE_Parameters *parameters, std::shared_ptr<const RE_Parameters> keep,
                               bool manual, std::int32_t *faceCountTarget, const std::string &imageName,
                               RE_Progress *progress = nullptr);
  ~ImaAdvancedRedEyeDetectionOp() override;

  bool prepare(int) override { return true; }
  bool isValid() const { return !image.isNull() && parameters != nullptr; }
  ImaRedEyeDefectList computeValue();
  ImaRedEyeDefectList getValue() override { return computeValue(); }

  // A record from what the engine found: the region, one of its candidates
  // and, for an eye pair, the region's indicator.
  static ImaRedEyeDefect makeRecord(const RE_SkinRegion &region, const RE_Candidate &candidate,
                                    const RE_Indicator *indicator, std::int32_t type);

 private:
  DroskSmartPtr<Ima2DImage> image;
  std::int32_t bands;
  const RE_Parameters *parameters;
  std::shared_ptr<const RE_Parameters> keep;
  bool manual;
  std::string imageName;
  std::int32_t *faceCountTarget;
  RE_Progress *progress;
};

extern template class ImaAdvancedRedEyeDetectionOp<std::uint8_t>;
extern template class ImaAdvancedRedEyeDetectionOp<std::int16_t>;
