#include "raw_route.h"

#include "raw_jpeg_check.h"

namespace korvel {

RawRoute RawRoute::of(const RawFile &file, const std::string &where) {
  RawRoute route;
  route.layout = RawLayout::read(file, where);
  if (route.layout && (route.layout->names_dng_version ||
                       (!route.layout->has_maker_note && route.layout->has_dng_compression())))
    route.reader = RawReader::dng;
  return route;
}

void RawRoute::check(const RawFile &file, const std::string &where) const {
  if (!layout) return;
  layout->check(where, file.size(), reader);
  if (reader == RawReader::dng) check_raw_jpeg_data(file, *layout, where);
}

}  // namespace korvel
