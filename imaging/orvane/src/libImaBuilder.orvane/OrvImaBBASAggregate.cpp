/*
 * Makes the "BBAS" node. The operand's noise table is split into four columns and its sharpening
 * beliefs become a list of weighted maps; both go with the parameters and debug settings into one
 * ImaBBASOperation. This runs in a callable given to the base's build, wrapped in orvGuard, and
 * errors found on the way are returned before the operation is made.
 */
#include "OrvImaBBASAggregate.h"

#include <cstdint>
#include <new>
#include <vector>

#include "ImaBBASBeliefMap.h"
#include "ImaBBASOperation.h"
#include "orvGuard.h"
#include "orvCreateAggregate.h"

namespace orv_ima_bbas_aggregate {

const char *const kOrvImaBBASAggregateFile = "orvane/src/libImaBuilder.orvane/OrvImaBBAS";
const char *const kFunction = "OrvImaBBASAggregate::OrvImaBBASAggregate";

// The four columns have equal length after a split, and all stay empty when the operand has no
// noise table.
struct NoiseColumns {
  std::vector<double> means, red, green, blue;
};

// The table's four columns (code values, then the red, green and blue
// sigmas), each stored whole before the next.
OrvErrorPtr splitNoiseTable(const OrvNoiseTable &table, NoiseColumns &columns) {
  // Checked before any value is read, since the split below takes four full columns from the
  // array.
  if (table.getBands() != 4)
    return OrvError::create(105, kFunction, "Noise table for bbas operand does not have 4 columns",
                            kOrvImaBBASAggregateFile, __LINE__);
  const float *values = table.getValues();
  if (values == nullptr)
    return OrvError::create(101, kFunction, "Noise table for bbas operand has NULL data pointer",
                            kOrvImaBBASAggregateFile, __LINE__);
  // A negative code count is treated as 0 and gives four empty columns.
  const std::int32_t rows = table.getCodeCount() > 0 ? table.getCodeCount() : 0;
  std::vector<double> *targets[4] = {&columns.means, &columns.red, &columns.green, &columns.blue};
  // Column c covers the values from c * rows up to, but not including, (c + 1) * rows. With 256
  // rows the green column, c = 2, is values 512 to 767. The order of targets must therefore follow
  // the order of the columns in the table.
  for (std::int32_t c = 0; c < 4; ++c) targets[c]->assign(values + c * rows, values + (c + 1) * rows);
  return orvNoError;
}

}  // namespace orv_ima_bbas_aggregate

OrvErrorPtr OrvBBASOperand::createAggregate(const DroskSmartPtr<OrvOperand> &operand, DroskSmartPtr<ImaTransform> &aggregate) {
  return orvCreateAggregate<OrvBBASOperand, OrvImaBBASAggregate>(operand, aggregate, kOrvImaBuilderFunction, "Can't get BBAS operand pointer", "OrvImaBBASAggregate",
                                                   kOrvImaBuilderFile);
}

OrvImaBBASAggregate::OrvImaBBASAggregate(const DroskSmartPtr<OrvOperand> &source) : OrvImaOperandAggregate("BBAS") {
  using orv_ima_bbas_aggregate::kFunction;
  using orv_ima_bbas_aggregate::kOrvImaBBASAggregateFile;
  build(source, kFunction, kOrvImaBBASAggregateFile, [](OrvBBASOperand &bbas, DroskSmartPtr<ImaOperation> &made) {
    return orvGuard({kFunction, kOrvImaBBASAggregateFile, __LINE__}, [&]() -> OrvErrorPtr {
      const BBASParameters parameters = bbas.parameters;
      orv_ima_bbas_aggregate::NoiseColumns noise;
      if (!bbas.noiseTable.isNull())
        if (OrvErrorPtr error = orv_ima_bbas_aggregate::splitNoiseTable(*bbas.noiseTable, noise); error != orvNoError)
          return error;
      // Kept in named strings so that the c_str pointers passed below stay valid throughout the
      // constructor call. The parameters, noise columns and maps are locals passed by address too,
      // so the operation must take what it needs from them while it is being made.
      const std::string debugDir = bbas.getDebugDir();
      const std::string debugName = bbas.getDebugName();
      const std::int32_t debugLevel = bbas.getDebugLevel();
      std::vector<ImaBBASBeliefMap> maps;
      for (const BBASSharpenBelief &belief : bbas.beliefs) {
        const IemTPlane<unsigned char> &plane = belief.belief;
        // A belief without a plane (a blank record) is an empty map, not a
        // read through a missing body.
        if (plane.getBody() == nullptr || plane.getRows() <= 0) {
          // The empty map still carries its weight and takes its place in the list, so there is
          // one map per belief, in the operand's order.
          maps.emplace_back(0, 0, nullptr, false, belief.weight);
          continue;
        }
        // Both sides are passed as 16-bit values, so a plane may have at most 32767 columns and
        // 32767 rows.
        maps.emplace_back(static_cast<std::int16_t>(plane.getCols()), static_cast<std::int16_t>(plane.getRows()),
                          plane.getRow(0), false, belief.weight);
      }
      made = DroskSmartPtr<ImaOperation>(new (std::nothrow) ImaBBASOperation(
          DroskSmartPtr<ImaTransform>(), &parameters, &noise.means, &noise.red, &noise.green, &noise.blue, &maps,
          debugDir.c_str(), debugName.c_str(), debugLevel));
      if (made.isNull())
        return OrvError::create(202, kFunction, "Failed in 'new ImaBBASOperationT'.", kOrvImaBBASAggregateFile,
                                __LINE__);
      return orvNoError;
    });
  });
}

DroskSmartPtr<ImaTransform> OrvImaBBASAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new OrvImaBBASAggregate(*this));
}
