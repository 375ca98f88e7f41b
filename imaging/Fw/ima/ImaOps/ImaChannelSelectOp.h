// The channel-select kernel: output band j is band bands[j] of input
// inputs[j], copied unchanged (any element type; every input has the
// output's). An input that supplies no band has an empty entry.
#pragma once

#include <cstdint>
#include <vector>

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaImageOp.h"

class ImaChannelSelectOp : public ImaImageOp {
 public:
  // Without an input list every band comes from input 0.
  ImaChannelSelectOp(const DroskSmartPtr<Ima2DImage> &first, std::int32_t n, const std::int32_t *bands,
                     const std::int32_t *inputs);
  ~ImaChannelSelectOp() override;

  // The next input number; with `addAllBands` every band of it is also
  // appended to the output.
  void addInput(const DroskSmartPtr<Ima2DImage> &image, bool addAllBands);

  bool outputInfo(ImaOutputInfo &info, int n) override;
  void genRect(ImaRectBuffer &buffer, int n) override;

 private:
  std::vector<DroskSmartPtr<Ima2DImage>> images;
  std::vector<std::int32_t> bands;
  std::vector<std::int32_t> inputs;
  std::int32_t n;
};
