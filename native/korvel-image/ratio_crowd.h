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
//
// Over the frames of a roll that count is weighed by frame
// (`CrowdScore::by_source`): a subject can fill a frame with one colour,
// and two frames of one subject at two exposures spread its levels as
// widely as a frame's greys, while the greys are a small part of most
// frames. Pooled, a roll of nature pictures found its crowd in the warm
// colour of two sand dunes and two pale woods, each frame nearly whole in
// it, and every frame of the roll came out cast (chroma up to .15).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace korvel {

enum class CrowdScore {
  // A window's samples times the spread of their levels.
  pooled,
  // Summed over the sources (frames) with samples in the window: the root
  // of each one's samples there times the spread of its own levels. A
  // frame's samples are of one scene and tell of the film's greys together,
  // not each on its own, so a frame whole in one colour outweighs another
  // frame's few greys by the root of their counts only; and levels spread
  // only by two exposures of one subject count for nothing.
  by_source,
};

class RatioCrowd {
 public:
  // Ratios within `reach` of even, counted in square cells of `cell`.
  RatioCrowd(float reach, float cell, CrowdScore score = CrowdScore::pooled);

  // One sample's ratios and level, from `source` (a frame's index: by
  // source, each source's samples are kept apart); ratios beyond the reach
  // are not counted.
  void add(float red, float blue, double level, std::size_t source = 0);
  // Samples given side by side, counted as `add` would count them one after
  // another: the same sums in the same order.
  void add_all(std::span<const float> red, std::span<const float> blue, std::span<const float> level,
               std::size_t source = 0);

  // The ratios (red, blue) at the middle of the cell that, with its eight
  // neighbours, scores highest, the first such cell on a tie; none when no
  // window holds `least` samples whose levels spread more than
  // `least_spread`.
  std::optional<std::array<float, 2>> densest(double least, double least_spread = 0.0) const;

 private:
  struct Cell {
    double n = 0, sum = 0, squares = 0;
    double spread() const;
  };
  using Cells = std::vector<Cell>;
  // Counts one sample at `at` of the cells.
  void count(std::size_t at, double level, std::size_t source);
  // The window of nine cells about (a, b).
  Cell around(const Cells &counts, int a, int b) const;

  float reach_, cell_;
  CrowdScore score_;
  int cells_;
  Cells counts_;
  // By source: each source's own cells (empty for one that added none).
  std::vector<Cells> sources_;
};

}  // namespace korvel
