// What the render graph sees of the noise-table driven reduction: the image
// points "in0" and "out" and the attributes "noiseTablePtr" (a float
// table, one channel per band, one entry per code value), "filterSize",
// "minValue", "maxValue" and "scaleFactor". The output is produced in one
// piece, so its default organisation has no tile size.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "ImaOperation.h"
#include "Tsc1DLut.h"

class ImaNraOperationBase : public ImaOperation {
 public:
  ImaNraOperationBase(const DroskSmartPtr<ImaTransform> &input, const ConstDroskSmartPtr<Tsc1DLut> &noiseTable,
                      std::int16_t filterSize = 11, std::int16_t minValue = 0, std::int16_t maxValue = 4095,
                      float scaleFactor = 1.0f);
  ImaNraOperationBase(const ImaNraOperationBase &other);
  ~ImaNraOperationBase() override;

  // The operation's set-up; the output organisation without a tile size;
  // an input type the operation switches on (603).
  void setupTransform() override;
  // ImaNraOp<unsigned char>, <short> or <float> for the input's sample
  // type, made from the attributes of the moment; ImaError 118 for any
  // other type.
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;

  ConstDroskSmartPtr<Tsc1DLut> getNoiseTablePtr() const;
  std::int16_t getFilterSize() const;
  std::int16_t getMinValue() const;
  std::int16_t getMaxValue() const;
  float getScaleFactor() const;
};
