/*
 * Keeps the marked rectangles in the order they were added, with identifiers drawn from a counter
 * that is independent of position. Removing an entry shifts the later ones down but leaves their
 * identifiers alone, so an entry is found by searching, not by indexing.
 */
#include "OrvDefectList.h"

#include <algorithm>
#include <new>

#include "OrvDefectSettings.h"

void OrvDefectList::add(std::int32_t &id, const double (&rectangle)[4], const OrvObjectPtr &settings) {
  OrvDefectRegion region;
  region.id = listId;
  std::copy(rectangle, rectangle + 4, region.rectangle);
  region.settings = settings;
  // The counter moves before the append, so the handler must step it back: if storing entry 5
  // fails, the next add hands out 5 again.
  id = listId++;
  try {
    regions.push_back(region);
  } catch (const std::bad_alloc &) {
    id = -1;
    --listId;
  }
}

void OrvDefectList::remove(std::int32_t id) {
  // Needed before the negative-id branch, because pop_back on an empty vector is undefined.
  if (regions.empty()) return;
  if (id < 0) {
    regions.pop_back();
    return;
  }
  const auto found = std::find_if(regions.begin(), regions.end(),
                                  [id](const OrvDefectRegion &region) { return region.id == id; });
  if (found != regions.end()) regions.erase(found);
}

std::ostream &OrvDefectList::printRectangle(std::ostream &stream, const double (&rectangle)[4]) {
  return stream << "[(" << rectangle[0] << ", " << rectangle[1] << "), (" << rectangle[2] << ", " << rectangle[3]
                << ")]";
}

std::ostream &OrvDefectList::print(std::ostream &stream) const {
  stream << "Parameter vector, containing " << regions.size() << " parameters.\n";
  for (const OrvDefectRegion &region : regions) {
    stream << "ID=" << region.id << ", Rectangle = ";
    printRectangle(stream, region.rectangle) << '\n';
    // The cast gives null for a null pointer and for an object of another type alike.
    OrvDefectSettings *settings = dynamic_cast<OrvDefectSettings *>(region.settings.get());
    if (settings != nullptr)
      settings->print(stream);
    else
      stream << "NULL settings\n";
    stream << '\n';
  }
  return stream;
}
