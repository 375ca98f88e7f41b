// The colour-shift kernel for T samples (unsigned char, short, float): a
// constant added to every value of a band, one per band. With clip the
// sums are held within [minimum, maximum]; without, integer sums keep
// their low bits.
//
// The shift list is completed with zeros for every band of the input when
// the kernel is made, so tiles computed at once only read it.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaImageOp.h"

template <class T>
class ImaColorShiftOpT : public ImaImageOp {
 public:
  using Shift = std::conditional_t<std::is_floating_point_v<T>, float, std::int32_t>;
  using Bound = std::conditional_t<std::is_floating_point_v<T>, float, T>;

  // A kernel that clips.
  ImaColorShiftOpT(const DroskSmartPtr<Ima2DImage> &input, const std::vector<Shift> &shifts, Bound minimum,
                   Bound maximum);
  // A kernel that does not clip.
  ImaColorShiftOpT(const DroskSmartPtr<Ima2DImage> &input, const std::vector<Shift> &shifts);
  ~ImaColorShiftOpT() override;

  bool outputInfo(ImaOutputInfo &info, int n) override;
  void genRect(ImaRectBuffer &buffer, int n) override;

  const std::vector<Shift> &getShifts() const { return shifts; }

 private:
  DroskSmartPtr<Ima2DImage> input;
  std::vector<Shift> shifts;
  bool clip;
  Bound minimum{};
  Bound maximum{};
};

extern template class ImaColorShiftOpT<unsigned char>;
extern template class ImaColorShiftOpT<short>;
extern template class ImaColorShiftOpT<float>;
