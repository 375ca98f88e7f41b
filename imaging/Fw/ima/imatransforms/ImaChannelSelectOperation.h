// "ChannelSelect": an image whose bands are chosen from the bands of up to
// four inputs ("in1" to "in4") of one data type and size: output band j is
// band bands[j] of input inputs[j]. By default ("allBands") every band of
// every connected input, in input order.
#pragma once

#include <cstdint>
#include <vector>

#include "ImaPointOperation.h"
#include "ImaSimpleAttribute.h"

class ImaChannelSelectOperation : public ImaPointOperation {
 public:
  static constexpr std::int32_t kInputs = 4;

  explicit ImaChannelSelectOperation(const DroskSmartPtr<ImaTransform> &in1 = DroskSmartPtr<ImaTransform>(),
                                     const DroskSmartPtr<ImaTransform> &in2 = DroskSmartPtr<ImaTransform>(),
                                     const DroskSmartPtr<ImaTransform> &in3 = DroskSmartPtr<ImaTransform>(),
                                     const DroskSmartPtr<ImaTransform> &in4 = DroskSmartPtr<ImaTransform>());
  ImaChannelSelectOperation(const ImaChannelSelectOperation &other);
  ~ImaChannelSelectOperation() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  void setupTransform() override;
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;

  // "allBands" cleared and the two lists set.
  void select(const std::vector<int> &bands, const std::vector<int> &inputs);
  const std::vector<std::int32_t> &selectedBands() const { return bandList; }
  const std::vector<std::int32_t> &selectedInputs() const { return inputList; }

 private:
  std::vector<std::int32_t> bandList;
  std::vector<std::int32_t> inputList;
};
