// The look-up-table kernel for T samples (unsigned char, short, float):
// every sample replaced by its entry in its band's table, or, for a
// one-band input and a several-channel table, output band b made from
// input band 0 through table b.
//
// The table is converted to T on the first tile, under the kernel's lock;
// integer samples then index dense tables covering every value of T, and
// float samples index the table after truncation, both clamped to the
// table's first and last entries (a sample outside the table, or a float
// that is not a number, takes the nearest end).
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "DroskMutex.h"
#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaImageOp.h"
#include "ImaSimpleValueOp.h"
#include "Tsc1DLutT.h"

template <class T>
class ImaLutOpT : public ImaImageOp {
 public:
  using ValueOp = ImaValueOp<ConstDroskSmartPtr<Tsc1DLut>>;

  // The table comes from the value op when first needed; the output keeps
  // the input's band count.
  ImaLutOpT(const DroskSmartPtr<Ima2DImage> &input, const DroskSmartPtr<ValueOp> &valueOp);
  // A fixed table; a one-band input gives one output band per channel.
  ImaLutOpT(const DroskSmartPtr<Ima2DImage> &input, const ConstDroskSmartPtr<Tsc1DLut> &table);
  ~ImaLutOpT() override;

  bool outputInfo(ImaOutputInfo &info, int n) override;
  void genRect(ImaRectBuffer &buffer, int n) override;

  // The table converted to T (empty until the first tile).
  ConstDroskSmartPtr<Tsc1DLutT<T>> convertedTable() const { return converted; }

 private:
  void convertLut();

  DroskSmartPtr<Ima2DImage> input;
  DroskSmartPtr<ValueOp> valueOp;
  ConstDroskSmartPtr<Tsc1DLutT<T>> converted;
  // Integer samples: per channel, the entry of every value of T.
  std::vector<std::vector<T>> dense;
  std::int32_t channels = -1;
  std::atomic<bool> ready{false};
  DroskMutex lock;
};

extern template class ImaLutOpT<unsigned char>;
extern template class ImaLutOpT<short>;
extern template class ImaLutOpT<float>;
