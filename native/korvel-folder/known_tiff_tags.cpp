#include "known_tiff_tags.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "tiff_directory.h"

namespace korvel {
namespace {

// Ranges of tags, first and last included.
constexpr std::pair<std::uint16_t, std::uint16_t> kKnown[] = {
    // Baseline TIFF that describes the image.
    {269, 270}, {282, 283}, {285, 285}, {296, 296}, {305, 306}, {315, 316}, {700, 700}, {33432, 33432},
    {33723, 33723}, {34665, 34665}, {34675, 34675}, {34853, 34853},
    // TIFF/EP in the raw's directory.
    {33434, 33434}, {33437, 33437}, {34855, 34855}, {36867, 36867}, {37386, 37386}, {37398, 37399},
    // DNG.
    {50706, 50781}, {50827, 50833}, {50879, 50879}, {50931, 50942}, {50964, 50975}, {50981, 50982},
    {51008, 51009}, {51022, 51022}, {51041, 51041}, {51089, 51091}, {51107, 51112}, {51125, 51125},
};

}  // namespace

bool is_known_tiff_tag(std::uint16_t tag) {
  return TiffDirectory::has_rule(tag) || std::any_of(std::begin(kKnown), std::end(kKnown), [&](const auto &range) {
           return tag >= range.first && tag <= range.second;
         });
}

}  // namespace korvel
