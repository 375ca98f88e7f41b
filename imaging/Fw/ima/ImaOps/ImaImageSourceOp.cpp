/*
 * Keeps the index of the chosen resolution and drops the cached description when it changes, so
 * that the next description is made for the new size. Lookups go through virtual methods, so an
 * override of findResolution also changes what selectResolution accepts.
 */
#include "ImaImageSourceOp.h"

// The base is default-constructed rather than copied, which leaves the other kernel's cached
// description behind.
ImaImageSourceOp::ImaImageSourceOp(const ImaImageSourceOp &other)
    : ImaImageOp(), resolutions(other.resolutions),
      currentResolution(other.currentResolution) {}

ImaImageSourceOp::~ImaImageSourceOp() = default;

std::int32_t ImaImageSourceOp::numResolutions() const { return static_cast<std::int32_t>(resolutions.size()); }

std::int32_t ImaImageSourceOp::findResolution(std::int32_t width, std::int32_t height) const {
  for (std::size_t i = 0; i < resolutions.size(); ++i)
    if (resolutions[i].first == width && resolutions[i].second == height) return static_cast<std::int32_t>(i);
  return -1;
}

bool ImaImageSourceOp::getResolution(std::int32_t index, std::int32_t &width, std::int32_t &height) const {
  if (index < 0 || index >= numResolutions()) {
    width = height = 0;
    return false;
  }
  width = resolutions[static_cast<std::size_t>(index)].first;
  height = resolutions[static_cast<std::size_t>(index)].second;
  return true;
}

bool ImaImageSourceOp::selectResolution(std::int32_t width, std::int32_t height) {
  const std::int32_t index = findResolution(width, height);
  if (index < 0) return false;
  if (index != currentResolution) {
    currentResolution = index;
    description.filled = false;
    descriptionResult = false;
  }
  return true;
}

// Before a selection the index is -1, which gives false and 0 by 0.
bool ImaImageSourceOp::getCurrentResolution(std::int32_t &width, std::int32_t &height) const {
  return getResolution(currentResolution, width, height);
}
