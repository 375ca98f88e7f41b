#include "raw_route.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "raw_jpeg_check.h"

namespace korvel {
namespace {

// The makers whose cameras and backs write their raws as TIFFs that name
// no DNG version and carry no maker note, read by the decoder's loaders of
// their own: Hasselblad's and Imacon's (3FR, FFF: a strip framed as
// lossless JPEG but coded the maker's way, or samples of fewer bits in
// 16-bit words), Leaf's (MOS), Phase One's and Sinar's backs. Their raws
// are no DNG whose version tag was dropped, and read as one their data
// would be judged by rules they were not written by.
constexpr std::string_view kMakersOfPlainTiffRaws[] = {"hasselblad", "imacon", "leaf", "phase one", "sinar"};

bool is_maker_of_plain_tiff_raws(const std::string &make) {
  std::string lower(make);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return std::any_of(std::begin(kMakersOfPlainTiffRaws), std::end(kMakersOfPlainTiffRaws),
                     [&](std::string_view maker) { return lower.starts_with(maker); });
}

}  // namespace

RawRoute RawRoute::of(const RawFile &file, const std::string &where) {
  RawRoute route;
  route.layout = RawLayout::read(file, where);
  if (route.layout && (route.layout->names_dng_version ||
                       (!route.layout->has_maker_note && route.layout->has_dng_compression() &&
                        !is_maker_of_plain_tiff_raws(route.layout->make))))
    route.reader = RawReader::dng;
  return route;
}

void RawRoute::check(const RawFile &file, const std::string &where) const {
  if (!layout) return;
  layout->check(where, file.size(), reader);
  if (reader == RawReader::dng) check_raw_jpeg_data(file, *layout, where);
}

}  // namespace korvel
