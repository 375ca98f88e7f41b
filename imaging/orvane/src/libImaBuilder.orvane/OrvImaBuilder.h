// Turns a scene's parameter pack into one image-operation graph: an
// aggregate per operand (per defect record for defect operands), chained
// output to input in pack order inside an OrvTransformGroup whose "input"
// is the first aggregate's input and whose "output" is the last one's
// output. A tone-exposure operand also hangs the density variants
// "neutral" and "exp-4" to "exp+4" on the group. The builder keeps nothing
// between calls.
#pragma once

#include <cstdint>
#include <string>

#include "DroskSmartPtr.h"
#include "ImaConnectionPoint.h"
#include "ImaTransformGroup.h"
#include "OrvError.h"
#include "OrvLut.h"
#include "OrvObject.h"
#include "OrvParameterPack.h"
#include "orvImaDispatchTable.h"

// Where the chain stands during one build.
struct OrvImaChain {
  // What the step in hand built, with its input and output points 0; null
  // when it built nothing.
  DroskSmartPtr<ImaTransform> aggregate;
  ImaInputConnectionPoint *input = nullptr;
  ImaOutputConnectionPoint *output = nullptr;
  // Output point 0 of the aggregate chained last; null before the first.
  ImaOutputConnectionPoint *previous = nullptr;
};

class OrvImaBuilder : public OrvObject {
 public:
  // With the table of the library's own aggregates, or another one (tests).
  explicit OrvImaBuilder(const OrvImaDispatchTable &table = orvImaDispatchTable);

  // The group in `group` (only on success); a null or empty pack gives
  // success and a null group. Exceptions raised while joining aggregates
  // are left to the caller (the scene's transform request).
  OrvErrorPtr getImaTransformGroup(DroskSmartPtr<OrvParameterPack> pack, DroskSmartPtr<ImaTransformGroup> &group);

  // A look-up-table operand at `index` and the like tables after it,
  // composed into one table; the index moves past every table consumed.
  static OrvErrorPtr handleLutForTransformGroup(const OrvParameterPack &pack, std::int32_t count, std::int16_t &index,
                                                std::int32_t bandCount, const DroskSmartPtr<OrvOperand> &operand,
                                                ImaTransformGroup &group, OrvImaChain &chain);
  // The same for a table known to hold elements of T.
  template <class T>
  static OrvErrorPtr handleThisLut(const OrvLut<T> &lut, const OrvParameterPack &pack, std::int32_t count,
                                   std::int16_t &index, std::int32_t bandCount, ImaTransformGroup &group,
                                   OrvImaChain &chain);

  // One output of the group that adds `density` to every band of the image
  // at `source`, bound to the group's output alias `name`. A variant that
  // cannot be joined is taken out of the group again and its error
  // answered.
  static OrvErrorPtr addDensityVariant(const DroskSmartPtr<ImaTransformGroup> &group,
                                       ImaOutputConnectionPoint *source, double density, const std::string &name);

 private:
  OrvErrorPtr buildOperand(const OrvImaDispatchEntry &entry, const OrvParameterPack &pack, std::int32_t count,
                           std::int16_t &index, std::int32_t bandCount, const DroskSmartPtr<OrvOperand> &operand,
                           const DroskSmartPtr<ImaTransformGroup> &group, OrvImaChain &chain);
  OrvErrorPtr buildAsea(const OrvImaDispatchEntry &entry, const DroskSmartPtr<OrvOperand> &operand,
                        const DroskSmartPtr<ImaTransformGroup> &group, OrvImaChain &chain);
  OrvErrorPtr buildDefects(const OrvImaDispatchEntry &entry, const DroskSmartPtr<OrvOperand> &operand,
                           ImaTransformGroup &group, OrvImaChain &chain);

  const OrvImaDispatchTable &table;
};

// The builder's source file in its errors.
extern const char orvImaBuilderFile[];
