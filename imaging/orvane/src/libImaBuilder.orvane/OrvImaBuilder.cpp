#include "OrvImaBuilder.h"

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "DroskError.h"
#include "OrvAseaOperand.h"
#include "OrvTransformGroup.h"
#include "orvImaGridAsDoubles.h"
#include "orvNoError.h"
#include "orvPropagateError.h"

const char orvImaBuilderFile[] = "orvane/src/libImaBuilder.orvane/OrvImaBuilder";

namespace orv_ima_builder {

const char *const kFunction = "OrvImaBuilder::getImaTransformGroup";

// The density shifts of the exposure variants, in clicks of the operand's
// neutral button, in the order they are added.
struct Variant {
  const char *name;
  std::int32_t clicks;
};
constexpr Variant kVariants[] = {{"neutral", 0}, {"exp-4", -4}, {"exp-3", -3}, {"exp-2", -2}, {"exp-1", -1},
                                 {"exp+1", 1},   {"exp+2", 2},   {"exp+3", 3},   {"exp+4", 4}};

OrvErrorPtr fail(std::uint32_t code, const char *function, const std::string &message, std::int32_t line) {
  return OrvError::createFromString(code, function, message, orvImaBuilderFile, line);
}

OrvErrorPtr fromDroskError(const DroskError &caught, const char *message) {
  return OrvError::create(caught.getCode(), caught.getComponent().c_str(), message, caught.getFileName(),
                          caught.getLine());
}

// Adds the aggregate to the group and notes its points 0 as the step's
// result. An aggregate that failed to build has no points: its own status
// is the answer, so that the reason is not lost.
OrvErrorPtr adopt(ImaTransformGroup &group, const DroskSmartPtr<ImaTransform> &aggregate, OrvImaChain &chain) {
  const std::string failed = std::string("Failed in 'new ") + aggregate->className() + "'.";
  try {
    if (aggregate->inputCount() == 0 || aggregate->outputCount() == 0) {
      if (const DroskError *status = aggregate->heldStatusError()) {
        OrvErrorPtr error = OrvError::create(status->getCode(), status->getComponent().c_str(), status->getMessage(),
                                             status->getFileName(), status->getLine());
        return orvPropagateError(error, kFunction, orvImaBuilderFile, __LINE__);
      }
      return fail(1, kFunction, "Caught exception.", __LINE__);
    }
    group.add(aggregate, false);
    chain.aggregate = aggregate;
    chain.input = aggregate->getInputCP(0);
    chain.output = aggregate->getOutputCP(0);
    return orvNoError;
  } catch (const std::bad_alloc &) {
    return fail(202, kFunction, failed + " Caught bad_alloc.", __LINE__);
  } catch (...) {
    return fail(1, kFunction, "Caught exception.", __LINE__);
  }
}

// The step's aggregate joined to the chain: to the group's "input" when it
// is the first, else to the output before it.
void chainOn(ImaTransformGroup &group, OrvImaChain &chain) {
  if (chain.previous == nullptr)
    group.aliasInput(chain.input, "input");
  else
    chain.input->connect(chain.previous);
  chain.previous = chain.output;
}

// The matrix and kernel steps' handlers of what their building throws.
template <class Body>
OrvErrorPtr guardGridStep(const char *kind, Body &&body) {
  try {
    return body();
  } catch (const DroskError &caught) {
    return fromDroskError(caught, (std::string("DroskError exception in IMA related to ") + kind + " build operation")
                                      .c_str());
  } catch (...) {
    return fail(1, "OrvScene::getTransform", std::string("IMA exception related to ") + kind + " build operation",
                __LINE__);
  }
}

}  // namespace orv_ima_builder

OrvImaBuilder::OrvImaBuilder(const OrvImaDispatchTable &table_) : table(table_) {}

OrvErrorPtr OrvImaBuilder::getImaTransformGroup(DroskSmartPtr<OrvParameterPack> pack,
                                                DroskSmartPtr<ImaTransformGroup> &group) {
  using orv_ima_builder::fail;
  using orv_ima_builder::kFunction;
  if (!pack) {
    group = DroskSmartPtr<ImaTransformGroup>();
    return orvNoError;
  }
  if (OrvErrorPtr status = pack->getError(); status != orvNoError)
    return orvPropagateError(status, kFunction, orvImaBuilderFile, __LINE__);
  const std::int32_t count = pack->getNumberOfOperands();
  if (count == 0) {
    group = DroskSmartPtr<ImaTransformGroup>();
    return orvNoError;
  }
  // The walk's index is 16 bits wide.
  if (count > INT16_MAX) return fail(102, kFunction, "Too many operands in the parameter pack", __LINE__);
  const std::int32_t bandCount = pack->getNumberOfBands();

  DroskSmartPtr<ImaTransformGroup> made;
  try {
    made = DroskSmartPtr<ImaTransformGroup>(new (std::nothrow) OrvTransformGroup());
    if (!made) return fail(202, kFunction, "Can't allocate transform group", __LINE__);
  } catch (const DroskError &caught) {
    return orv_ima_builder::fromDroskError(caught, "Caught DroskError exception in IMA.");
  } catch (...) {
    return fail(1, "OrvScene::getTransform", "Unknown exception in IMA.", __LINE__);
  }

  OrvImaChain chain;
  for (std::int16_t index = 0; index < count; ++index) {
    DroskSmartPtr<OrvOperand> operand;
    if (OrvErrorPtr error = pack->getNthOperand(index, operand); error != orvNoError) return error;
    if (!operand) return fail(102, kFunction, "Null operand in the parameter pack", __LINE__);
    const std::int32_t code = operand->getType();
    const OrvImaDispatchEntry *entry = table.find(code);
    if (entry == nullptr) return fail(102, "getTransform", "Unrecognized operand", __LINE__);
    if (!OrvImaDispatchTable::hasFactory(*entry))
      return fail(102, kFunction,
                  "No aggregate for operand type " + std::to_string(code) + " is available in this build", __LINE__);
    chain.aggregate = DroskSmartPtr<ImaTransform>();
    if (OrvErrorPtr error = buildOperand(*entry, *pack, count, index, bandCount, operand, made, chain);
        error != orvNoError)
      return error;
    if (chain.aggregate) orv_ima_builder::chainOn(*made, chain);
  }
  if (chain.previous != nullptr) made->aliasOutput(chain.previous, "output");
  group = made;
  return orvNoError;
}

OrvErrorPtr OrvImaBuilder::buildOperand(const OrvImaDispatchEntry &entry, const OrvParameterPack &pack,
                                        std::int32_t count, std::int16_t &index, std::int32_t bandCount,
                                        const DroskSmartPtr<OrvOperand> &operand,
                                        const DroskSmartPtr<ImaTransformGroup> &group, OrvImaChain &chain) {
  using orv_ima_builder::adopt;
  using orv_ima_builder::guardGridStep;
  DroskSmartPtr<ImaTransform> aggregate;
  switch (entry.step) {
    case OrvImaStep::pass:
      return orvNoError;
    case OrvImaStep::lut:
      return handleLutForTransformGroup(pack, count, index, bandCount, operand, *group, chain);
    case OrvImaStep::asea:
      return buildAsea(entry, operand, group, chain);
    case OrvImaStep::defect:
      return buildDefects(entry, operand, *group, chain);
    case OrvImaStep::single:
      if (OrvErrorPtr error = entry.make(operand, aggregate); error != orvNoError) return error;
      return adopt(*group, aggregate, chain);
    case OrvImaStep::matrix:
      return guardGridStep("matrix", [&]() -> OrvErrorPtr {
        OrvImaGridValues values;
        if (OrvErrorPtr error = orvImaMatrixAsDoubles(*operand, values); error != orvNoError) return error;
        const ImaMatrix<double> matrix(values.rows, values.columns, values.values.get());
        if (OrvErrorPtr error = entry.makeMatrix(matrix, aggregate); error != orvNoError) return error;
        return adopt(*group, aggregate, chain);
      });
    case OrvImaStep::kernel:
      return guardGridStep("convolution", [&]() -> OrvErrorPtr {
        OrvImaGridValues values;
        if (OrvErrorPtr error = orvImaKernelAsDoubles(*operand, values); error != orvNoError) return error;
        // The kernel is given as width (columns) by height (rows).
        const ConstDroskSmartPtr<TscGeneralKernel> kernel(
            new TscGeneralKernel(values.columns, values.rows, values.values.get()));
        if (OrvErrorPtr error = entry.makeKernel(kernel, aggregate); error != orvNoError) return error;
        return adopt(*group, aggregate, chain);
      });
  }
  return orvNoError;
}

OrvErrorPtr OrvImaBuilder::buildAsea(const OrvImaDispatchEntry &entry, const DroskSmartPtr<OrvOperand> &operand,
                                     const DroskSmartPtr<ImaTransformGroup> &group, OrvImaChain &chain) {
  using orv_ima_builder::fail;
  using orv_ima_builder::kFunction;
  const auto *asea = dynamic_cast<const OrvAseaOperand *>(operand.get());
  if (asea == nullptr) return fail(102, kFunction, "Can't get ASEA operand pointer", __LINE__);
  const OrvAseaParams params = asea->params;
  DroskSmartPtr<ImaTransform> aggregate;
  if (OrvErrorPtr error = entry.make(operand, aggregate); error != orvNoError) return error;
  if (OrvErrorPtr error = orv_ima_builder::adopt(*group, aggregate, chain); error != orvNoError) return error;
  // The variants see the image as it enters the exposure operation itself.
  ImaOutputConnectionPoint *source =
      aggregate->hasOutputNamed("preAsea") ? aggregate->getOutputCP(aggregate->findOutputIndex("preAsea"))
                                           : chain.previous;
  // With nothing before a first operand that shows no such point, the
  // variants have no source and are left out.
  if (source == nullptr) return orvNoError;
  // A variant that fails is missing from the group; the rendering itself
  // is whole, and asking for the missing output names it.
  for (const orv_ima_builder::Variant &variant : orv_ima_builder::kVariants)
    addDensityVariant(group, source, variant.clicks * params.neutralButton, variant.name);
  return orvNoError;
}

OrvErrorPtr OrvImaBuilder::buildDefects(const OrvImaDispatchEntry &entry, const DroskSmartPtr<OrvOperand> &operand,
                                        ImaTransformGroup &group, OrvImaChain &chain) {
  std::vector<DroskSmartPtr<ImaTransform>> aggregates;
  if (OrvErrorPtr error = entry.makeDefects(operand, aggregates); error != orvNoError) return error;
  for (const DroskSmartPtr<ImaTransform> &aggregate : aggregates) {
    if (OrvErrorPtr error = orv_ima_builder::adopt(group, aggregate, chain); error != orvNoError) return error;
    orv_ima_builder::chainOn(group, chain);
  }
  // Already chained here.
  chain.aggregate = DroskSmartPtr<ImaTransform>();
  return orvNoError;
}
