/*
 * Builds the toolkit's shared lookup tables in one constructor: the set of tags that lead to
 * sub-directories, and a map from a tag to a ready-made entry with one value. The accessor hands
 * out a const reference to the single instance, so callers read the defaults in place and must
 * clone one to change it.
 */
#include "TiffTagTables.h"

#include "DroskProcessWide.h"
#include "TiffTagEntryT.h"
#include "TiffTags.h"

using namespace tiff_tags;

namespace tiff_tag_tables {

DroskProcessWide<TiffTagTables> tables;

// The template type and the field type must agree. Adding a tag twice would keep the later entry.
void addShort(TiffTagTables &t, std::uint32_t tag, unsigned short value) {
  t.defaults[tag].reset(new TiffTagEntryT<unsigned short>(tag, kShort, 1, value));
}

void addLong(TiffTagTables &t, std::uint32_t tag, unsigned int value) {
  t.defaults[tag].reset(new TiffTagEntryT<unsigned int>(tag, kLong, 1, value));
}

}  // namespace tiff_tag_tables

TiffTagTables::TiffTagTables()
    : subDirectoryTags{kSubIFDs, kSoundDirectory, kExifDirectory, kInteroperabilityDirectory, kMakerDirectory,
                       kGpsDirectory} {
  using namespace tiff_tag_tables;
  addLong(*this, kNewSubfileType, 0);
  addShort(*this, kBitsPerSample, 1);
  addShort(*this, kCompression, 1);
  addShort(*this, kThreshholding, 1);
  addShort(*this, kFillOrder, 1);
  addShort(*this, kOrientation, 1);
  addShort(*this, kSamplesPerPixel, 1);
  addLong(*this, kRowsPerStrip, kDefaultRowsPerStrip);
  addShort(*this, kPlanarConfig, 1);
  addShort(*this, kGrayResponseUnit, 2);
  addShort(*this, kResolutionUnit, 2);
  addLong(*this, kImageDepth, 1);
  addLong(*this, kTileDepth, 1);
}

const TiffTagTables &tiffTagTables() { return tiff_tag_tables::tables.get(); }
