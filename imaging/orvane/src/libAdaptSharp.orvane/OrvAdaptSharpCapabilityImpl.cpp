/*
 * Picks a sharpening parameter set for a scene and turns the scene's noise table into the arrays
 * the exported operand carries. initialize fills the shared mapping, selectParams looks a scene up
 * in it, analyze selects again and fills the two tables, and exportPack wraps parameters and
 * results. The unique_ptr members own the arrays while `results` holds plain pointers to them, so
 * both must always change together. Bodies that can fail run inside a guard and report through
 * OrvErrorPtr.
 */
#include "OrvAdaptSharpCapabilityImpl.h"

#include <new>

#include "OrvAdaptSharpDPI.h"
#include "OrvAdaptSharpOperand.h"
#include "OrvCommonProdCodeTable.h"
#include "OrvInitializeMapping.h"
#include "orvAdaptSharpMapping.h"
#include "orvContextOfOrderScene.h"
#include "orvExportOperand.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"

namespace orv_adapt_sharp_capability_impl {

const char *const kOrvAdaptSharpCapabilityImplFile = "src\\libAdaptSharp.orvane\\OrvAdaptSharpCapabilityImpl";
const char *const kAnalyze = "OrvAdaptSharpCapabilityImpl::analyze";

// The caller passes its own __LINE__, so the error points at the place that failed and not at this
// helper.
OrvErrorPtr fail(std::uint32_t code, const char *function, const std::string &message, std::int32_t line) {
  return OrvError::createFromString(code, function, message, kOrvAdaptSharpCapabilityImplFile, line);
}

}  // namespace orv_adapt_sharp_capability_impl

using orv_adapt_sharp_capability_impl::fail;
using orv_adapt_sharp_capability_impl::kOrvAdaptSharpCapabilityImplFile;

// A constructor cannot return an error, so the outcome of the guarded body is kept as the object's
// status.
OrvAdaptSharpCapabilityImpl::OrvAdaptSharpCapabilityImpl(const OrvScenePtr &scene, const OrvAdaptSharpParams *given) {
  const char *const function = "OrvAdaptSharpCapabilityImpl::OrvAdaptSharpCapabilityImpl";
  setStatus(orvGuard({function, kOrvAdaptSharpCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    // With a given set the scene is not looked at, so it needs neither an order nor a context.
    if (given != nullptr) {
      params = *given;
      return orvNoError;
    }
    OrvSceneContextPtr context;
    if (OrvErrorPtr error =
            orvContextOfOrderScene(scene, context, function, kOrvAdaptSharpCapabilityImplFile, __LINE__);
        error != orvNoError)
      return error;
    selectParams(context);
    return orvNoError;
  }));
}

// Frees both tables, so results copied out through getResults must not be read after this object
// is gone.
OrvAdaptSharpCapabilityImpl::~OrvAdaptSharpCapabilityImpl() = default;

void OrvAdaptSharpCapabilityImpl::selectParams(const OrvSceneContextPtr &context) {
  OrvAdaptSharpDPI dpi;
  // The mapping is shared by all scenes, so its lock is handed over with the selector; the chosen
  // set arrives in the local `dpi` and is copied from there.
  OrvAdaptSharpMapping &mapping = orvAdaptSharpMapping();
  // A scene the mapping cannot place is sharpened with the defaults.
  if (OrvInitializeMapping<OrvAdaptSharpDPI>::selectDpi(context, mapping.keySelector, mapping.lock, dpi) ==
      orvNoError)
    params = dpi.params;
  else
    params = OrvAdaptSharpParams();
}

OrvErrorPtr OrvAdaptSharpCapabilityImpl::analyze(const OrvScenePtr &scene, const OrvNoiseTablePtr &noiseTable,
                                                 const std::int16_t aShift[3], const std::int16_t *paNeutralLut,
                                                 bool useToneDiffDelta) {
  using orv_adapt_sharp_capability_impl::kAnalyze;
  return orvGuard({kAnalyze, kOrvAdaptSharpCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    OrvSceneContextPtr context;
    // The null test on the scene must stay first, as the call after it goes through the pointer.
    if (!scene || scene->getSceneContext(context) != orvNoError || !context)
      return fail(1, kAnalyze, "Can't get scene context.", __LINE__);
    // Runs before the table is checked, so a call that ends with error 105 has already replaced
    // `params`.
    selectParams(context);
    // A table that is not there, or has no values, would be read through a
    // null pointer.
    if (!noiseTable || noiseTable->getValues() == nullptr || aShift == nullptr)
      return fail(105, kAnalyze, "Noise table or shifts are NULL.", __LINE__);
    const OrvNoiseTable &table = *noiseTable;
    results.noiseTableKey = table.getKey();
    const std::int32_t rows = table.getCodeCount();
    const std::int32_t bands = table.getBands();
    // A change in either dimension drops both arrays and clears the pointers in `results`, which
    // makes the test below allocate again. Going from 1024 x 3 to 512 x 3, for example, needs 1536
    // doubles for the original and 512 for the updated table.
    if (rows != results.nTableRows || bands != results.nTableCols) {
      originalTable.reset();
      updatedTable.reset();
      results.OriginalNoiseTable = nullptr;
      results.UpdatedNoiseTable = nullptr;
      results.nTableRows = rows;
      results.nTableCols = bands;
    }
    // Also true on a retry after a failed allocation: the size was already recorded and looks
    // unchanged, but the pointer is still null.
    if (results.UpdatedNoiseTable == nullptr)
      if (OrvErrorPtr error = allocateMemory(rows, bands); error != orvNoError) return error;
    const float *values = table.getValues();
    const std::size_t count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(bands);
    // Widens float to double and keeps the table's element order.
    for (std::size_t i = 0; i < count; ++i) originalTable[i] = values[i];

    // One band with as many codes as the source table, so its values fit `updatedTable` one to
    // one.
    OrvNoiseTable neutral(rows, 1);
    // Keeps the inner error's code and wraps its message, so the cause stays readable under this
    // function's name.
    if (OrvErrorPtr status = neutral.getError(); status != orvNoError)
      return fail(status->getCode(), kAnalyze, "Failed in {" + std::string(status->getMessage()) + " }", __LINE__);
    const std::int32_t slopeHalfWidth = useToneDiffDelta ? params.toneDiffDelta : 0;
    // The original table is already the new one here, but the updated table is not yet written.
    // Callers should use the two together only after analyze has returned orvNoError.
    if (OrvErrorPtr error = table.updateNeutralTable(aShift, paNeutralLut, slopeHalfWidth, neutral);
        error != orvNoError)
      return error;
    const float *updated = neutral.getValues();
    // Copied because `neutral` ends with this call, while `results` must keep pointing at memory
    // the object owns.
    for (std::int32_t i = 0; i < rows; ++i) updatedTable[i] = updated[i];
    return orvNoError;
  });
}

// Does not record the size: nTableRows and nTableCols are set by analyze before it calls this.
OrvErrorPtr OrvAdaptSharpCapabilityImpl::allocateMemory(std::int32_t rows, std::int32_t cols) {
  const char *const function = "OrvAdaptSharpCapabilityImpl::allocateMemory";
  return orvGuardPlain({function, kOrvAdaptSharpCapabilityImplFile, __LINE__}, false, [&]() -> OrvErrorPtr {
    originalTable.reset();
    updatedTable.reset();
    // Cleared along with the arrays, so no early return below can leave `results` pointing at
    // freed memory.
    results.OriginalNoiseTable = nullptr;
    results.UpdatedNoiseTable = nullptr;
    // A negative count would turn into a huge size_t in the casts below. Zero is let through, and
    // new[] then gives a non-null pointer to no elements.
    if (rows < 0 || cols < 0) return fail(105, function, "Bad noise table size.", __LINE__);
    originalTable.reset(new (std::nothrow) double[static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols)]);
    if (originalTable) updatedTable.reset(new (std::nothrow) double[static_cast<std::size_t>(rows)]);
    // All or nothing: if only the second allocation fails, the first array is given back too.
    if (!originalTable || !updatedTable) {
      originalTable.reset();
      updatedTable.reset();
      return fail(202, function, "Failed in 'new double []'.", __LINE__);
    }
    // Published only once both arrays exist, which is why analyze can test UpdatedNoiseTable
    // alone.
    results.OriginalNoiseTable = originalTable.get();
    results.UpdatedNoiseTable = updatedTable.get();
    return orvNoError;
  });
}

OrvErrorPtr OrvAdaptSharpCapabilityImpl::exportPack(OrvCapabilityParameterPackPtr &pack) {
  return orvExportOperand("adaptSharp", "Failed in 'new OrvAdaptSharpOperand'.",
                          "OrvAdaptSharpCapabilityImpl::export", kOrvAdaptSharpCapabilityImplFile, pack, [&] {
                            // The view only borrows the tables and ends with the lambda; it serves
                            // just to hand them to the operand's constructor.
                            const OrvNoiseTableView view{results.nTableRows, results.nTableCols,
                                                         results.OriginalNoiseTable, results.UpdatedNoiseTable,
                                                         results.noiseTableKey};
                            return new (std::nothrow) OrvAdaptSharpOperand(&params, &view);
                          });
}

OrvErrorPtr OrvAdaptSharpCapabilityImpl::initialize(const std::string &directory) {
  const char *const function = "OrvAdaptSharpCapabilityImpl::initialize";
  return orvGuard({function, kOrvAdaptSharpCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    // Fills the same keySelector that selectParams reads. If this fails, the product-code table is
    // not initialized.
    OrvErrorPtr error = OrvInitializeMapping<OrvAdaptSharpDPI>::initialize(directory, "adaptSharp.map", "adaptSharp",
                                                                         orvAdaptSharpMapping().keySelector);
    if (error != orvNoError) return error;
    return OrvCommonProdCodeTable::initialize();
  });
}

std::ostream &OrvAdaptSharpCapabilityImpl::print(std::ostream &stream) const { return stream << params << results; }
