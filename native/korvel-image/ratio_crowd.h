// Where samples crowd in two ratios over the widest spread of level.
//
// A film's greys share the ratios of each channel's height above the film
// base to the channels' mean, at every level: a grey's height in a channel
// is that layer's contrast times its exposure. A scene's colours lie on
// ratios of their own, over the few levels their light gives them. So among
// samples counted by their ratios (red and blue; green is what they leave)
// the greys are the crowd that holds most samples times the spread of their
// levels, even where a subject's colour outnumbers them: a lone sky frame's
// samples outnumbered its greys 3 to 2 but spanned a quarter of their
// levels.
#pragma once

#include <array>
#include <optional>
#include <vector>

namespace korvel {

class RatioCrowd {
 public:
  // Ratios within `reach` of even, counted in square cells of `cell`.
  RatioCrowd(float reach, float cell);

  // One sample's ratios and level; ratios beyond the reach are not counted.
  void add(float red, float blue, double level);

  // The ratios (red, blue) at the middle of the cell that, with its eight
  // neighbours, holds most samples times the spread (standard deviation) of
  // their levels, the first such cell on a tie; none when no window holds
  // `least` samples whose levels spread more than `least_spread`.
  std::optional<std::array<float, 2>> densest(double least, double least_spread = 0.0) const;

 private:
  struct Cell {
    double n = 0, sum = 0, squares = 0;
  };
  float reach_, cell_;
  int cells_;
  std::vector<Cell> counts_;
};

}  // namespace korvel
