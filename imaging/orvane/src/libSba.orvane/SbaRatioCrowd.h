// Where a roll's cells crowd in the ratios of their heights above the film
// base, over the widest spread of level.
//
// A film's greys share the ratios of each channel's height above the film
// base to the channels' mean at every level: a grey's height in a channel is
// that layer's contrast times its exposure. A scene's colours lie on ratios
// of their own, over the few levels their light gives them; a pale subject
// (a sky, snow in shade, skin) lies near the greys in colour but not in
// ratio over their levels. So among cells counted by their ratios (red and
// blue; green is what they leave) the greys are the crowd that holds most
// cells times the spread of their levels, even where a subject outnumbers
// them.
#pragma once

#include <cstdint>

class SbaRatioCrowd {
 public:
  // Ratios within this of even are counted, in square cells of this size;
  // the greys of films whose layers differ by 0.55 to 0.70 in contrast lie
  // within 0.16 of even.
  static constexpr double kReach = 0.2;
  static constexpr double kCell = 0.01;
  static constexpr std::int32_t kCells = static_cast<std::int32_t>(2.0 * kReach / kCell + 0.5);

  // The counts live on the heap (some 38 KB, too much for a routine's
  // frame); a crowd whose counts could not be had finds nothing.
  SbaRatioCrowd();
  ~SbaRatioCrowd();
  SbaRatioCrowd(const SbaRatioCrowd &) = delete;
  SbaRatioCrowd &operator=(const SbaRatioCrowd &) = delete;

  // One cell's ratios and level; ratios beyond the reach are not counted.
  void add(double red, double blue, double level);

  // The ratios (red, blue) at the middle of the cell that, with its eight
  // neighbours, holds most cells times the spread (standard deviation) of
  // their levels; of windows that tie, the one with most in its middle
  // cell, then the first. False when no window holds `least` cells whose
  // levels spread at all.
  bool densest(double least, double &red, double &blue) const;

 private:
  struct Count {
    double n, sum, squares;
  };
  Count *counts_;
};
