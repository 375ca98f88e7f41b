// The working record of one gain and offset computation: the settings it
// ran with, the band histograms and points, the stretch and the tone
// curve. gain and midtoneSlope stay after the computation: the gamma kernel
// downstream reads their product. P holds points on the 8-bit scale
// (unsigned char for 8-bit kernels, short for the 16-bit ones).
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>
#include <vector>

template <class T>
struct ImaEBPGainAndOffsetParams {
  using P = std::conditional_t<sizeof(T) == 1, unsigned char, short>;

  std::int32_t width = 0, height = 0, bands = 0, tableSize = 0;
  double blackOffsetPercent = 0, whiteOffsetPercent = 0, shadowAndHighlightPercent = 0;
  std::int32_t blackOffsetMethod = 0, whiteOffsetMethod = 0, shadowAndHighlightMethod = 0;
  // On the 8-bit scale.
  std::int16_t shadowThreshold = 0, highlightThreshold = 0;
  bool applyFilter = true;
  std::array<std::vector<std::int32_t>, 3> bandHistogram;
  std::array<P, 3> black{}, white{};
  std::array<std::int16_t, 3> range{};
  std::array<std::vector<std::uint8_t>, 3> stretchTable;
  double gain = 1.0;
  std::vector<std::int32_t> levelHistogram;
  P highlight = 0, highlightTarget = 0, shadow = 0, shadowTarget = 0;
  double midtoneSlope = 1.0;
  std::array<std::vector<T>, 3> bandTable;
};
