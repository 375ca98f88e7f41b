/*
 * Applies a table in place when the element types agree, and otherwise to a converted copy that
 * the caller's handle is then bound to. Both routes run lookUpChecked, which validates table and
 * plane and dispatches to the typed lookUp.
 */
#include "applyLutInPlace.h"

#include <type_traits>

#include "IemTPlane.h"
#include "iemConvert.h"
#include "iemPlaneDispatch.h"

namespace apply_lut_in_place {

constexpr const char *kSameType = "applyLutInPlace(inT, lutT)";
constexpr const char *kConverted = "applyLutInPlace(tempT, lutT)";

// The biased pointer is indexed by the element value itself, so only first to last may be read.
// With first -100 and last 100, -150 reads entry -100 and 30.7 reads entry 30.
template <class T>
inline T entryOf(const T *biased, std::int32_t first, std::int32_t last, T element) {
  if constexpr (std::is_floating_point_v<T>) {
    // Negated so that NaN, which fails every comparison, ends here and never reaches the cast.
    if (!(element >= static_cast<T>(first))) return biased[first];
    if (element > static_cast<T>(last)) return biased[last];
    return biased[static_cast<std::int32_t>(element)];
  } else {
    const std::int32_t v = element;
    return biased[v < first ? first : v > last ? last : v];
  }
}

// The float entries converted once into a table of the plane's type, then
// one pass over the plane's block.
template <class T>
void lookUp(IemPlane &plane, const IemLUT &table) {
  const IemTLUTData<T> typed(*table.getTable());
  const T *biased = typed.getBiased();
  // An offset of -100 with 201 entries gives last = 100.
  const std::int32_t first = typed.getOffset(), last = first + typed.getSize() - 1;
  IemTPlane<T> target(plane);
  T *data = target.getData();
  const std::size_t count = static_cast<std::size_t>(target.getRows()) * static_cast<std::size_t>(target.getCols());
  for (std::size_t i = 0; i < count; ++i) data[i] = entryOf(biased, first, last, data[i]);
}

void lookUpChecked(IemPlane &plane, const IemLUT &table, const char *context) {
  table.checkValid(context);
  plane.checkValid(context);
  iemDispatchType(plane.dataType(), [&](auto tag) { lookUp<IemTagElement<decltype(tag)>>(plane, table); });
}

// A table without a body has no type to compare.
bool sameType(const IemType &elements, const IemLUT &table) {
  if (table.getBody() == nullptr) table.checkValid(kSameType);
  return elements == table.getType();
}

}  // namespace apply_lut_in_place

IemPlane &applyLutInPlace(IemPlane &plane, const IemLUT &table) {
  using namespace apply_lut_in_place;
  // The body test comes first because a plane without a body has no element type to compare.
  if (plane.getBody() != nullptr && sameType(plane.dataType(), table)) {
    lookUpChecked(plane, table, kSameType);
    return plane;
  }
  IemPlane converted = iemConvert(plane, table.getType(), 0);
  lookUpChecked(converted, table, kConverted);
  // Rebinding comes last, so a conversion or lookup that throws leaves the caller's handle
  // untouched.
  plane = IemPlane(converted.getBody());
  return plane;
}

IemImage &applyLutInPlace(IemImage &image, const IemLUT &table) {
  using namespace apply_lut_in_place;
  if (image.getBody() != nullptr && sameType(image.getType(), table)) {
    for (std::int32_t i = 0; i < image.getNumPlanes(); ++i) lookUpChecked(image.getPlane(i), table, kSameType);
    return image;
  }
  IemImage converted = iemConvert(image, table.getType(), 0);
  for (std::int32_t i = 0; i < converted.getNumPlanes(); ++i) lookUpChecked(converted.getPlane(i), table, kConverted);
  // Reached only after every converted plane has been mapped.
  image = IemImage(converted.getBody());
  return image;
}
