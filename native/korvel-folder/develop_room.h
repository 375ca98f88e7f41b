// What developing raws keeps on each worker of the pool from one band of
// rows to the next: the band's mosaic and pixels, its colour differences
// and the median's rows, a few megabytes a worker. It is held by whoever
// develops a run of raws (the open of a roll) and handed back to the system
// with it: kept by the pool's threads themselves, it stayed taken for the
// rest of the process, some 75 MiB on eight workers that the export's peak
// then carried on top of its own.
#pragma once

#include <tbb/enumerable_thread_specific.h>

#include <vector>

#include "bayer_mosaic.h"
#include "colour_difference_median.h"

namespace korvel {

class DevelopRoom {
 public:
  struct Worker {
    BayerMosaic::Band band;
    std::vector<float> red, blue;  // the band's colour differences after the median
    ColourDifferenceRoom medians;
  };

  DevelopRoom() = default;
  DevelopRoom(const DevelopRoom &) = delete;
  DevelopRoom &operator=(const DevelopRoom &) = delete;
  // Frees what every worker held and gives it back to the system.
  ~DevelopRoom();

  // The calling thread's room. A worker works on one band at a time, of
  // whichever raw, so the raws developed at once share the room.
  Worker &local() { return workers_.local(); }

 private:
  tbb::enumerable_thread_specific<Worker> workers_;
};

}  // namespace korvel
