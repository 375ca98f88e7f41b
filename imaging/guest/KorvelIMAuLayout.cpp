#include "KorvelIMAuLayout.h"

#include <cstddef>

#include "DroskCountFamilies.h"
#include "DroskError.h"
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

}  // namespace korvel_imau_layout

extern "C" const KorvelLayoutEntry KorvelIMAuLayout[] = {
    // The older build has a table of its own (KorvelIMAuQuorix24Layout.cpp).
    {"build.quorix24", 0},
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
#endif

#pragma GCC diagnostic pop
