// BILINEAR resampling of unsigned 8-bit images without a multiplication per
// sample: every output column and row takes one of N weight phases (its
// fraction times N, rounded half up), and a table per phase gives the
// weighted difference rnd(p / N * d) for every difference d of two
// neighbouring samples (-255 to 255, halves away from zero). The sixteen
// tables of N = 16 are shared by the whole process, built once; other
// phase counts get tables of their own.
#pragma once

#include <cstdint>
#include <vector>

#include "ImaLazyTables.h"
#include "ImaResampleOp.h"

class Ima8bitResampleOp : public ImaResampleOp {
 public:
  // Per output column (row) its input index and its phase table, or null
  // when it takes one sample unweighted.
  struct PhaseTables : IndexTables {
    std::vector<const std::int32_t *> columnPhase, rowPhase;
  };

  Ima8bitResampleOp(const DroskSmartPtr<Ima2DImage> &image, std::int32_t outWidth, std::int32_t outHeight,
                    std::int32_t resamplingType, std::int32_t phaseCount);
  ~Ima8bitResampleOp() override;

  // The image's description at the output size: ImaError 603 for samples
  // that are not unsigned 8-bit or an output size below 1.
  bool outputInfo(ImaOutputInfo &info, int n) override;
  // ImaError 9 for NEAREST and BICUBIC, 13 for another type.
  void genRect(ImaRectBuffer &buffer, int n) override;

  // The table of phase p, pointing at difference 0.
  const std::int32_t *phaseTable(std::int32_t p) const { return phaseTables[p]; }
  // Whether this kernel reads the process-wide sixteen-phase tables.
  bool sharesProcessTables() const { return ownTables.empty(); }
  const PhaseTables *builtTables() const { return tables.peek(); }

 private:
  void buildTables(PhaseTables &t, std::int32_t pixelStep) const;

  std::int32_t phaseCount;
  std::vector<const std::int32_t *> phaseTables;
  std::vector<std::int32_t> ownTables;
  ImaLazyTables<PhaseTables> tables;
};
