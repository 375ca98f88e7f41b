#include "KorvelIMAuLayout.h"

#include <cstddef>

#include "DroskCountFamilies.h"
#include "DroskError.h"
#include "OrvCnaCapabilityImpl.h"
#include "OrvDraCapabilityImpl.h"
#include "OrvFleshCapabilityImpl.h"

#include "OrvContrastAdjustCapabilityImpl.h"
#include "OrvImageData.h"
#include "OrvObject.h"
#include "OrvScene.h"
#include "OrvSceneImpl.h"
#include "orvNoError.h"

// The count families are not standard-layout classes; GCC lays their
// non-virtual bases out at fixed offsets, which is what the table records.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

namespace korvel_imau_layout {

// The offset of a virtual base is kept in the object's virtual table, this
// many bytes before the address the virtual table pointer holds (the
// Itanium C++ ABI's place of the first virtual-base offset).
constexpr std::int32_t kVirtualBaseOffsetSlot = -3 * static_cast<std::int32_t>(sizeof(void *));

// A field of the results inside the object that holds them.
#define KORVEL_DRA_RESULT(field) \
  {"OrvDraCapabilityImpl." #field, offsetof(OrvDraCapabilityImpl, results) + offsetof(OrvDraResults, field)}
#define KORVEL_CNA_RESULT(field) \
  {"OrvCnaCapabilityImpl." #field, offsetof(OrvCnaCapabilityImpl, results) + offsetof(OrvCnaResults, field)}

}  // namespace korvel_imau_layout

#if defined(_WIN32) && defined(__i386__)
// The linker's list of this build's start-up constructors: a -1 word, the
// constructors, a 0 word, and right behind it the destructor list.
extern "C" void (*__CTOR_LIST__[])();
extern "C" void (*__DTOR_LIST__[])();
// The engine error's message method (no stack words, the text in EAX),
// by its symbol: a virtual method has no address of its own in C++.
extern "C" const char DroskErrorGetMessageMethod[] __asm__("__ZNK10DroskError10getMessageEv");
// An address of 32 bits in the DLL, a relocated constant.
#define KORVEL_DLL_ADDRESS(place) static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(place))
#else
// The host build runs its own start-up: the entries are there, as 0.
#define KORVEL_DLL_ADDRESS(place) 0u
#endif

extern "C" const KorvelLayoutEntry KorvelIMAuLayout[] = {
    // The older build has a table of its own (KorvelIMAuQuorix24Layout.cpp).
    {"build.quorix24", 0},
    // The native library's flesh stage runs the start-up constructors
    // itself, never the DLL's entry: the first of them and the end of the
    // list (its closing 0 word), so the marker words are never called; and
    // it answers the message method itself.
    {"startup.constructors", KORVEL_DLL_ADDRESS(&__CTOR_LIST__[1])},
    {"startup.constructorsEnd", KORVEL_DLL_ADDRESS(&__DTOR_LIST__[-1])},
    {"DroskError.getMessage", KORVEL_DLL_ADDRESS(DroskErrorGetMessageMethod)},
    // Where the count word of a shared object sits, by the way it carries it.
    {"DroskRefCount.count", offsetof(DroskRefCount<DroskMutex>, count)},
    {"VDroskRefCount.count", offsetof(DroskCountPolymorphic, count)},
    {"count.afterVtable", offsetof(DroskCountAfterVtable, count)},
    {"count.afterVtableAndWord", offsetof(DroskCountAfterWord, count)},
    {"count.afterDroskError", offsetof(DroskCountAfterError, count)},
    {"count.virtualBaseOffsetSlot", static_cast<std::uint32_t>(korvel_imau_layout::kVirtualBaseOffsetSlot)},
    // The fields of the library's error.
    {"DroskError.size", sizeof(DroskError)},
    {"DroskError.component", offsetof(DroskError, component)},
    {"DroskError.code", offsetof(DroskError, code)},
    {"DroskError.line", offsetof(DroskError, line)},
    {"DroskError.file", offsetof(DroskError, file)},
    {"DroskError.time", offsetof(DroskError, time)},
    {"DroskError.message", offsetof(DroskError, message)},
    {"DroskError.valid", offsetof(DroskError, valid)},
    {"DroskError.refCount", offsetof(DroskError, refCount)},
    // The colour engine's objects: count and status, and the success cell
    // (an empty handle from load on). An address of 32 bits in the DLL.
    {"OrvObject.count", offsetof(OrvObject, count)},
    {"OrvObject.status", offsetof(OrvObject, status)},
    {"orvNoError.address", static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&orvNoError))},
    // A scene's body and the body's fields that the flesh stage reads (its
    // number, its order and its name), and the analysis image record.
    {"OrvScene.body", offsetof(OrvScene, body)},
    {"OrvSceneImpl.identifier", offsetof(OrvSceneImpl, identifier)},
    {"OrvSceneImpl.owner", offsetof(OrvSceneImpl, owner)},
    {"OrvSceneImpl.name", offsetof(OrvSceneImpl, name)},
    {"OrvSceneImpl.size", sizeof(OrvSceneImpl)},
    {"OrvImageData.size", sizeof(OrvImageData)},
    // The tone tables' objects, which the CNA and DRA stages lay out in
    // guest memory themselves: sizes, the records and every result field
    // and array they write or read.
    {"OrvDraParams.size", sizeof(OrvDraParams)},
    {"OrvDraCapabilityImpl.size", sizeof(OrvDraCapabilityImpl)},
    {"OrvDraCapabilityImpl.params", offsetof(OrvDraCapabilityImpl, params)},
    KORVEL_DRA_RESULT(nSmallBins), KORVEL_DRA_RESULT(lumHist), KORVEL_DRA_RESULT(edgeHist),
    KORVEL_DRA_RESULT(nLargeBins), KORVEL_DRA_RESULT(nLumPixels), KORVEL_DRA_RESULT(lumLargeHist),
    KORVEL_DRA_RESULT(lumCumHist), KORVEL_DRA_RESULT(nEdgePixels), KORVEL_DRA_RESULT(edgeLargeHist),
    KORVEL_DRA_RESULT(edgeCumHist), KORVEL_DRA_RESULT(workHist), KORVEL_DRA_RESULT(lumMin),
    KORVEL_DRA_RESULT(edgeMin), KORVEL_DRA_RESULT(effMin), KORVEL_DRA_RESULT(effMax), KORVEL_DRA_RESULT(DraLut),
    {"OrvCnaParams.size", sizeof(OrvCnaParams)},
    {"OrvCnaCapabilityImpl.size", sizeof(OrvCnaCapabilityImpl)},
    {"OrvCnaCapabilityImpl.params", offsetof(OrvCnaCapabilityImpl, params)},
    KORVEL_CNA_RESULT(nPixels), KORVEL_CNA_RESULT(lumImage), KORVEL_CNA_RESULT(LuminanceHist),
    KORVEL_CNA_RESULT(lapImage), KORVEL_CNA_RESULT(threshold), KORVEL_CNA_RESULT(nEdgePixels),
    KORVEL_CNA_RESULT(EdgeHist), KORVEL_CNA_RESULT(darkInSigma), KORVEL_CNA_RESULT(lightInSigma),
    KORVEL_CNA_RESULT(darkOutSigma), KORVEL_CNA_RESULT(lightOutSigma), KORVEL_CNA_RESULT(smoothBuffer),
    KORVEL_CNA_RESULT(kernel), KORVEL_CNA_RESULT(fitBuffer), KORVEL_CNA_RESULT(intWork),
    KORVEL_CNA_RESULT(coarseHist), KORVEL_CNA_RESULT(toneWork), KORVEL_CNA_RESULT(inputDensity),
    KORVEL_CNA_RESULT(darkTarget), KORVEL_CNA_RESULT(lightTarget), KORVEL_CNA_RESULT(ToneScaleLut),
    KORVEL_CNA_RESULT(elmoPercent), KORVEL_CNA_RESULT(bElmoOccured),
    // The flesh object that the flesh stage lays out: its size, the shift
    // copy, the model with its settings, results and total shifts.
    {"OrvFleshCapabilityImpl.size", sizeof(OrvFleshCapabilityImpl)},
    {"OrvFleshCapabilityImpl.fleshShift", offsetof(OrvFleshCapabilityImpl, fleshShift)},
    {"OrvFleshCapabilityImpl.model", offsetof(OrvFleshCapabilityImpl, model)},
    {"FleshModel.params", offsetof(FleshModel, params)},
    {"FleshModel.results", offsetof(FleshModel, results)},
    {"FleshModel.totalShifts", offsetof(FleshModel, totalShifts)},
    {"FleshParams.size", sizeof(FleshParams)},
    {"FleshResults.fleshShift", offsetof(FleshResults, fleshShift)},
    // The contrast adjustment as the slope constraint sees it: the object's
    // size, the record's fields it reads and the results it writes.
    {"OrvContrastAdjustCapabilityImpl.size", sizeof(OrvContrastAdjustCapabilityImpl)},
#define KORVEL_CONTRAST_PARAM(field) \
  {"OrvContrastAdjustCapabilityImpl." #field, offsetof(OrvContrastAdjustCapabilityImpl, m_params.field)}
#define KORVEL_CONTRAST_RESULT(field) \
  {"OrvContrastAdjustCapabilityImpl." #field, offsetof(OrvContrastAdjustCapabilityImpl, m_results.field)}
    KORVEL_CONTRAST_PARAM(maxValue),
    KORVEL_CONTRAST_PARAM(lutSize),
    KORVEL_CONTRAST_PARAM(aLowerMinSlope),
    KORVEL_CONTRAST_PARAM(aLowerMaxSlope),
    KORVEL_CONTRAST_PARAM(aUpperMinSlope),
    KORVEL_CONTRAST_PARAM(aUpperMaxSlope),
    KORVEL_CONTRAST_PARAM(csGranularity),
    KORVEL_CONTRAST_PARAM(csNSamples),
    KORVEL_CONTRAST_PARAM(csLowerIndex),
    KORVEL_CONTRAST_PARAM(csFixedIndex),
    KORVEL_CONTRAST_PARAM(csUpperIndex),
    KORVEL_CONTRAST_RESULT(lowerMinSlopeLimit),
    KORVEL_CONTRAST_RESULT(lowerMaxSlopeLimit),
    KORVEL_CONTRAST_RESULT(upperMinSlopeLimit),
    KORVEL_CONTRAST_RESULT(upperMaxSlopeLimit),
    KORVEL_CONTRAST_RESULT(bWasLowerLimitMinReached),
    KORVEL_CONTRAST_RESULT(bWasLowerLimitMaxReached),
    KORVEL_CONTRAST_RESULT(bWasUpperMinLimitReached),
    KORVEL_CONTRAST_RESULT(bWasUpperMaxLimitReached),
#undef KORVEL_CONTRAST_PARAM
#undef KORVEL_CONTRAST_RESULT
    {nullptr, 0},
};

#if defined(__i386__)
// The 32-bit build lays the counts out where the native library expects them.
static_assert(offsetof(DroskRefCount<DroskMutex>, count) == 0, "the count is the whole DroskRefCount");
static_assert(offsetof(DroskCountPolymorphic, count) == 4, "the polymorphic count follows the vtable pointer");
static_assert(offsetof(DroskCountAfterVtable, count) == 4, "count directly after the vtable pointer");
static_assert(offsetof(DroskCountAfterWord, count) == 8, "count after the vtable pointer and one word");
static_assert(offsetof(DroskCountAfterError, count) == sizeof(DroskError), "count after a whole DroskError");
static_assert(offsetof(DroskError, component) == 4, "the error's fields follow its vtable pointer");
static_assert(offsetof(OrvObject, count) == 4 && offsetof(OrvObject, status) == 8,
              "an engine object is its vtable pointer, its count and its status");
static_assert(offsetof(OrvScene, body) == 12, "a scene's body follows the engine object");
static_assert(offsetof(OrvSceneImpl, identifier) == 12, "the scene number follows the engine object");
static_assert(offsetof(OrvSceneImpl, owner) == 32, "the owning order after the image list and the context");
// The engine objects' bases come first, so the records lie where the
// native library's own layout has them.
static_assert(offsetof(OrvDraCapabilityImpl, params) == 16 && offsetof(OrvDraCapabilityImpl, results) == 7304,
              "the DRA record and results follow the two bases");
static_assert(offsetof(OrvCnaCapabilityImpl, params) == 12 && offsetof(OrvCnaCapabilityImpl, results) == 136,
              "the CNA record and results follow the engine object");
#endif

#pragma GCC diagnostic pop
