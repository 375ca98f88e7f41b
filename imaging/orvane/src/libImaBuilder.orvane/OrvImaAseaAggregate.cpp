/*
 * Builds the Asea group as a chain of members. The constructor checks the operand and its colour
 * tables, adds the flare, contrast and falloff steps that apply, and then the Asea operation
 * itself. A Chain remembers where the run of earlier steps begins and ends. Alias points come
 * last, because only then is it known whether the group's input belongs to the first step or to
 * the Asea operation. The operation field is reused for each member in turn and ends on the one
 * labelled "asea".
 */
#include "OrvImaAseaAggregate.h"

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "ImaAseaOperationT.h"
#include "ImaLensFalloffOperation.h"
#include "ImaLutOperation.h"
#include "OrvError.h"
#include "Tsc1DLutT.h"
#include "orvNoError.h"
#include "orvCreateAggregate.h"

namespace orv_ima_asea_aggregate {

const char *const kOrvImaAseaFile = "orvane/src/libImaBuilder.orvane/OrvImaAsea";
const char *const kFunction = "OrvImaAseaAggregate::OrvImaAseaAggregate";

using Table = ConstDroskSmartPtr<Tsc1DLut>;

// Makes the 202 error for an object that could not be allocated. The argument what completes the
// text: "ImaLutOperation" gives "Failed in 'new ImaLutOperation'."
OrvErrorPtr failed(const char *function, const char *what, std::int32_t line) {
  return OrvError::createFromString(202, function, std::string("Failed in 'new ") + what + "'.", kOrvImaAseaFile,
                                    line);
}

// One curve of `size` entries copied out of the operand.
OrvErrorPtr makeTable(const std::vector<std::int16_t> &entries, std::int32_t size, Table &table) {
  // The vector must hold at least size entries, which the constructor checks before each call.
  // Only bad_alloc becomes error 202 here; another exception goes on to the constructor's catch
  // and becomes status 1.
  try {
    table = Table(new Tsc1DLutT<short>(const_cast<short *>(entries.data()), size, Tsc1DLutT<short>::copy));
  } catch (const std::bad_alloc &) {
    return failed(kFunction, "Tsc1DLutT", __LINE__);
  }
  return orvNoError;
}

// The members before the Asea operation, each fed by the one before.
struct Chain {
  // Input of the first member and output of the latest one, both null until something is appended.
  // They are borrowed from the members, which the group holds.
  ImaInputConnectionPoint *first = nullptr;
  ImaOutputConnectionPoint *tail = nullptr;

  void append(ImaOperation &member) {
    // The first member has nothing to connect to, so its input is kept as the entry of the chain.
    // With flare and then falloff appended, first is the flare's input, the flare's output feeds
    // the falloff, and tail is the falloff's output.
    if (first != nullptr)
      member.connectPrimaryInput(tail);
    else
      first = member.getInputCP(0);
    tail = member.getOutputCP(0);
  }
};

}  // namespace orv_ima_asea_aggregate

OrvErrorPtr OrvAseaOperand::createAggregate(const DroskSmartPtr<OrvOperand> &operand, DroskSmartPtr<ImaTransform> &aggregate) {
  return orvCreateAggregate<OrvAseaOperand, OrvImaAseaAggregate>(operand, aggregate, kOrvImaBuilderFunction, "Can't get ASEA operand pointer", "OrvImaAseaAggregate",
                                                   kOrvImaBuilderFile);
}

OrvImaAseaAggregate::OrvImaAseaAggregate(const DroskSmartPtr<OrvOperand> &source) {
  using orv_ima_asea_aggregate::failed;
  using orv_ima_asea_aggregate::kFunction;
  using orv_ima_asea_aggregate::kOrvImaAseaFile;
  using orv_ima_asea_aggregate::makeTable;
  using orv_ima_asea_aggregate::Table;
  try {
    const std::string preAsea = makeUniqueOutputName("preAsea");
    auto *asea = dynamic_cast<OrvAseaOperand *>(source.get());
    if (asea == nullptr) {
      setStatus(*OrvError::create(105, kFunction, "OrvOperandPtr is wrong type.", kOrvImaAseaFile, __LINE__));
      return;
    }
    operand = DroskSmartPtr<OrvAseaOperand>(asea);
    // One size serves all five tables: the three colour curves must reach it, while flare and
    // contrast may fall short and are then left out.
    const std::int32_t size = asea->lutSize;
    const OrvAseaParams &p = asea->params;
    // The colour tables are not optional: an operand without them (one
    // whose tags never filled them) would be read past its end.
    for (const std::vector<std::int16_t> *channel : {&asea->red, &asea->green, &asea->blue})
      if (size <= 0 || channel->size() < static_cast<std::size_t>(size)) {
        setStatus(*OrvError::create(105, kFunction, "Asea operand lacks a colour table.", kOrvImaAseaFile, __LINE__));
        return;
      }
    orv_ima_asea_aggregate::Chain chain;

    // Flare, then contrast: a table each, when the operand has it whole.
    const struct {
      const std::vector<std::int16_t> &entries;
      const char *label;
    } adjustments[] = {{asea->flare, "aseaFlare"}, {asea->contrast, "aseaContrast"}};
    for (const auto &adjustment : adjustments) {
      // A table that is empty or too short is skipped without an error. With a size of 4096, a
      // table of 4096 entries is used and one of 4095 is not. The size is known to be positive
      // here, from the colour check above.
      if (adjustment.entries.size() < static_cast<std::size_t>(size)) continue;
      Table table;
      if (OrvErrorPtr error = makeTable(adjustment.entries, size, table); error != orvNoError) {
        setStatus(*error);
        return;
      }
      operation = DroskSmartPtr<ImaOperation>(new (std::nothrow) ImaLutOperation(DroskSmartPtr<ImaTransform>(), table));
      if (operation.isNull()) {
        setStatus(*failed("OrvImaAseaAggregate::ImaLutOperation", "ImaLutOperation", __LINE__));
        return;
      }
      operation->setLabel(adjustment.label);
      // From here on the group holds the member, so the field can be given the next one without
      // losing this one.
      add(operation, false);
      chain.append(*operation);
    }

    // The falloff step is left out unless the value is positive and the adjustment is not zero.
    // The stops are their product: an adjustment of 2 with a value of 3 gives 6.0f.
    if (p.cornerAdjustValue > 0 && p.cornerAdjustment != 0) {
      const float stops = static_cast<float>(p.cornerAdjustment) * p.cornerAdjustValue;
      operation = DroskSmartPtr<ImaOperation>(
          new (std::nothrow) ImaLensFalloffOperation(DroskSmartPtr<ImaTransform>(), 1250.0f, 4095.0f, stops));
      if (operation.isNull()) {
        setStatus(*failed("OrvImaAseaAggregate::OrvImaFalloffAggregate", "ImaLensFalloffOperation", __LINE__));
        return;
      }
      operation->setLabel("aseaFalloff");
      add(operation, false);
      chain.append(*operation);
    }

    Table red, green, blue;
    // Each curve takes the first size entries of its channel, so anything beyond them in a longer
    // channel is ignored.
    for (auto [entries, table] : {std::pair{&asea->red, &red}, {&asea->green, &green}, {&asea->blue, &blue}})
      if (OrvErrorPtr error = makeTable(*entries, size, *table); error != orvNoError) {
        setStatus(*error);
        return;
      }
    ImaAseaParams settings;
    settings.sigma = p.sigma;
    settings.blockSize = p.blockSize;
    settings.minAvoidance = p.minAvoidance;
    settings.maxGradient = p.maxGradient;
    settings.lowGradientThreshold = p.lowGradientThreshold;
    settings.highGradientThreshold = p.highGradientThreshold;
    // Clipping is fixed on here and not read from the operand; only its limits, minValue and
    // maxValue, are the operand's.
    settings.bDoClipping = true;
    settings.minValue = p.minValue;
    settings.maxValue = p.maxValue;
    // Kept as the graphs saved so far carry them: "minDelta" holds the
    // operand's deltaFactor and "deltaFactor" 1.0 (the operand's minDelta is
    // never read). Neither reaches the kernel, which also keeps its own grey.
    const ImaAseaCarried carried{p.gray, p.neutralButton, p.range, p.zeta, p.delta, p.deltaFactor, 1.0};
    operation = DroskSmartPtr<ImaOperation>(new (std::nothrow) ImaAseaOperationT<short>(
        DroskSmartPtr<ImaTransform>(), red, green, blue, settings, carried));
    if (operation.isNull()) {
      setStatus(*failed(kFunction, "ImaAseaOperationT", __LINE__));
      return;
    }
    operation->setLabel("asea");
    add(operation, false);

    // Aliased before preAsea so that it becomes output point 0. Swapping the two calls would
    // change which output the builder chains on.
    aliasOutput(operation->getOutputCP(0), "output");
    // A null first means that no earlier step applied: the Asea operation then takes the group's
    // input directly and there is no second output. Otherwise the tail feeds both the Asea
    // operation and the preAsea output.
    if (chain.first != nullptr) {
      aliasInput(chain.first, "input");
      operation->connectPrimaryInput(chain.tail);
      aliasOutput(chain.tail, preAsea);
    } else {
      aliasInput(operation->getInputCP(0), "input");
    }
  } catch (...) {
    operation.release();
    setStatus(*OrvError::create(1, kFunction, "Caught exception.", kOrvImaAseaFile, __LINE__));
  }
}

OrvImaAseaAggregate::OrvImaAseaAggregate(const OrvImaAseaAggregate &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaTransformGroup(other), operand(other.operand) {
  // Finds the member in the copied graph, so the field does not point into the other group. The
  // label must match the one set in the constructor; the optional steps have no field and are
  // reached only through the group.
  operation = DroskSmartPtr<ImaOperation>(dynamic_cast<ImaOperation *>(getTransform("asea").get()));
}

OrvImaAseaAggregate::~OrvImaAseaAggregate() {
  // The member goes before the group's own teardown of its members.
  operation.release();
}

DroskSmartPtr<ImaTransform> OrvImaAseaAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new OrvImaAseaAggregate(*this));
}
