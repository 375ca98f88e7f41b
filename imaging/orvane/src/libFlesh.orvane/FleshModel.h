// The state of one flesh analysis: its settings, its results, the balance
// after it, and the three probability tables whose values the settings
// point at. The flesh object and the parameter file each hold one; in the
// 32-bit build it has the native library's layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>

#include "FleshParams.h"
#include "FleshResults.h"
#include "OrvCondProbTableDPI.h"

// A table object in the native library's 52-byte slot.
struct FleshTableSlot {
  OrvCondProbTableDPI table;
#if defined(__i386__)
  std::uint8_t spare[52 - sizeof(OrvCondProbTableDPI)] = {};
#endif
};

class FleshModel {
 public:
  // The parameter file's defaults, with the model's own starting values
  // for the spread, the clip, the axes, the gains and limits, and the
  // debug switches; results and shifts zero.
  FleshModel();
  // The settings, results and shifts, and copies of the tables; the copy
  // holds no belief map of its own and points at its own table values.
  FleshModel(const FleshModel &other);
  FleshModel &operator=(const FleshModel &other);
  // Frees the belief map.
  ~FleshModel();

  // " OrvFleshParams:", the settings, the results and the total shifts.
  std::ostream &print(std::ostream &stream) const;
  // Replaces the belief map (null to drop it).
  void setBeliefMap(IemTPlane<unsigned char> *map);
  // Points the settings at the tables' values.
  void pointAtTables();

  FleshParams params;
  FleshResults results;
  std::int16_t totalShifts[3] = {0, 0, 0};
  std::int16_t spare = 0;
  FleshTableSlot tables[3];
  std::uint32_t tail = 0;
};

#if defined(__i386__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(sizeof(FleshTableSlot) == 52, "a table slot is 52 bytes");
static_assert(sizeof(FleshModel) == 24984, "the model is 24,984 bytes");
static_assert(offsetof(FleshModel, results) == 24752 && offsetof(FleshModel, totalShifts) == 24816 &&
                  offsetof(FleshModel, tables) == 24824,
              "the native library's offsets");
#pragma GCC diagnostic pop
#endif
