// How much noise each colour band of a scan carries at every code value:
// codeCount entries per band, band after band (code v of band b at
// b x codeCount + v), in code values of the scan. Read from a ".tbl" text,
// made flat from a few values, given a fall-off at the dark end, and turned
// into a one-band neutral table through per-band shifts and a tone table.
// Shared through smart pointers: a holder that changes a table first takes
// its own copy with dup.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "OrvObject.h"

class OrvNoiseTable : public OrvObject {
 public:
  // The fall-off of one band: entries at and below `code` ramp down by
  // `slope` per code value.
  struct Falloff {
    std::int16_t code;
    float slope;
  };

  // Without values the table is allocated and left to be filled; given
  // values (codeCount x bands floats from new[]) are adopted. A failed
  // allocation is the status, and the table then has counts but no values.
  OrvNoiseTable(std::int32_t codeCount = 0, std::int32_t bands = 0, float *values = nullptr);
  ~OrvNoiseTable() override;
  OrvNoiseTable(const OrvNoiseTable &) = delete;
  OrvNoiseTable &operator=(const OrvNoiseTable &) = delete;

  // Replaces the counts and values: both counts non-zero adopt `values` or
  // allocate codeCount x bands floats; a zero (or negative) count leaves
  // the table empty.
  OrvErrorPtr allocate(std::int32_t codeCount, std::int32_t bands, float *values = nullptr);
  // Reads a ".tbl" text file into this table.
  OrvErrorPtr init(const std::string &path);
  // Every band filled with a constant: values[i] for the first nBands
  // bands, the last value given for the others.
  OrvErrorPtr setFlat(std::int32_t nBands, const float *values);
  // One fall-off per band, three in all; bands with a negative slope or a
  // code of 0 or less keep their entries, and so do bands whose code has no
  // entry above it.
  void applyNoiseFalloff(const Falloff points[3]);
  // A deep copy of another table; a failed allocation leaves this one
  // empty.
  OrvErrorPtr assign(const OrvNoiseTable &other);
  // A deep copy, or none when it cannot be made.
  DroskSmartPtr<OrvNoiseTable> dup() const;

  // Maps the noise of each input code k (paInTable[k] x paGain[k]) to the
  // output code paLut[k], blending linearly between neighbouring points;
  // paLut must not decrease and stay within 0 ... n.
  static OrvErrorPtr transformNoiseTable(const float *paInTable, std::int32_t n, const std::int16_t *paLut,
                                         const float *paGain, float *paOutTable);
  // This three-band table as the one-band table rNeutralTbl: each band
  // moved along the code axis by its shift, the three averaged and, given
  // paNeutralLut, mapped through it with the gain of its local slope.
  OrvErrorPtr updateNeutralTable(const std::int16_t aShift[3], const std::int16_t *paNeutralLut,
                                 std::int32_t slopeHalfWidth, OrvNoiseTable &rNeutralTbl) const;

  std::ostream &print(std::ostream &stream) const;

  const std::string &getKey() const { return key; }
  const std::string &getVersion() const { return version; }
  void setKey(const std::string &value) { key = value; }
  void setVersion(const std::string &value) { version = value; }
  std::int32_t getCodeCount() const { return codeCount; }
  std::int32_t getBands() const { return bands; }
  float *getValues() { return values.get(); }
  const float *getValues() const { return values.get(); }

 private:
  OrvErrorPtr readText(const std::string &text, const std::string &path);

  std::string key;
  std::string version;
  std::int32_t codeCount = 0;
  std::int32_t bands = 0;
  std::unique_ptr<float[]> values;
};

using OrvNoiseTablePtr = DroskSmartPtr<OrvNoiseTable>;
