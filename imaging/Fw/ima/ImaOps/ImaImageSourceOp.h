// The kernel base of file sources: the resolutions the file offers (its
// full size and any reduced sizes it carries) and the one being read.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "DroskSmartPtr.h"
#include "ImaColorSpace.h"
#include "ImaImageOp.h"

class ImaImageSourceOp : public ImaImageOp {
 public:
  ImaImageSourceOp() = default;
  // The resolution list and selection; the description is evaluated anew.
  ImaImageSourceOp(const ImaImageSourceOp &other);
  ~ImaImageSourceOp() override;

  virtual std::int32_t numResolutions() const;
  // The index of the first equal pair, or -1.
  virtual std::int32_t findResolution(std::int32_t width, std::int32_t height) const;
  // False and (0, 0) for an index outside the list.
  virtual bool getResolution(std::int32_t index, std::int32_t &width, std::int32_t &height) const;
  // Makes a listed size current; a change of index drops the cached output
  // description. False, and nothing changes, for a size not listed.
  virtual bool selectResolution(std::int32_t width, std::int32_t height);
  virtual bool getCurrentResolution(std::int32_t &width, std::int32_t &height) const;
  virtual ConstDroskSmartPtr<ImaColorSpace> getColorSpace() = 0;
  // Fills the list, from the file.
  virtual void collectResolutions() = 0;

  std::vector<std::pair<std::int32_t, std::int32_t>> resolutions;
  std::int32_t currentResolution = -1;
};
