// Entry of the point operations: a chain of offset operations over a source
// held in memory, its last image computed tile by tile and a rectangle of
// it filled without tile copies.
#include "ImaBufferSource.h"
#include "ImaImageRequestDesc.h"
#include "ImaOffsetOperation.h"
#include "ImaTileIter.h"
#include "ImaTransformGroup.h"
#include "ImaXySimpleRegion.h"
#include "KorvelIMAuEntries.h"
#include "putSamples.h"

extern "C" {

// Builds the chain, then writes the samples of all tiles in iteration order, followed by those of
// a middle rectangle. The geometry holds eight fixed words and then one offset per operation, so
// it must have 8 + count entries. Returns the total bytes written; on a 0 result out may already
// hold some tiles.
std::uint32_t IMA_CDECL ImaPointChainRender(const std::int32_t *geometry, std::uint8_t *source, std::uint8_t *out) {
  const std::int32_t width = geometry[0], height = geometry[1], bands = geometry[2];
  const std::int32_t tileWidth = geometry[3], tileHeight = geometry[4], count = geometry[5], capacity = geometry[6];
  const bool grouped = geometry[7] == 1;
  // Grouping needs two operations, one for inside the group and one to follow it.
  if (width <= 0 || height <= 0 || width > 512 || height > 512 || bands < 1 || bands > 4 || tileWidth < 0 ||
      tileHeight < 0 || tileWidth > 512 || tileHeight > 512 || count < 1 || count > 8 || capacity < 0 ||
      (grouped && count < 2))
    return 0;
  const DroskSmartPtr<ImaRectBuffer> input(new ImaRectBuffer(width, height, bands, PixelInterleaved,
                                                             ImaDataType(ImaDataType::UnsignedChar), source, false));
  const DroskSmartPtr<ImaBufferSource> start(new ImaBufferSource(input, tileWidth, tileHeight));
  // A chain; grouped, all operations but the last form a group.
  const std::int32_t chained = grouped ? count - 1 : count;
  const DroskSmartPtr<ImaOperation> first(new ImaOffsetOperation(geometry[8]));
  DroskSmartPtr<ImaOperation> last = first;
  // Offsets add up with 8-bit wrapping: a sample of 10 through 200 and 100 becomes 210, then 54.
  for (std::int32_t i = 1; i < chained; ++i) {
    const DroskSmartPtr<ImaOperation> next(new ImaOffsetOperation(geometry[8 + i]));
    next->setPrimaryInput(last);
    last = next;
  }
  const DroskSmartPtr<ImaTransform> upstream(start.get());
  if (grouped) {
    const DroskSmartPtr<ImaTransformGroup> group(new ImaTransformGroup());
    group->add(DroskSmartPtr<ImaTransform>(first.get()), true);
    group->aliasInput(first->getPrimaryInput(), "in");
    // Has to come before last is moved on to the operation after the group. With a count of 2,
    // first and last are the same operation here.
    group->aliasOutput(last->getPrimaryOutput(), "out");
    group->connect(0, upstream, 0);
    // The final offset: with a count of 3, words 8 and 9 serve the group and word 10 this
    // operation.
    const DroskSmartPtr<ImaOperation> end(new ImaOffsetOperation(geometry[8 + count - 1]));
    end->connect(0, DroskSmartPtr<ImaTransform>(group.get()), 0);
    last = end;
  } else {
    first->connect(0, upstream, 0);
  }
  ImaImageOutputCP *output = last->getPrimaryImageOutput();
  if (!last->isStatusGood() || !output->isStatusGood()) return 0;
  const DroskSmartPtr<Ima2DImage> image(output->get2DImage());
  if (image.isNull()) return 0;
  std::uint8_t *at = out;
  std::int64_t left = capacity;
  // The write position and remaining room carry over from tile to tile and on to the rectangle
  // below.
  for (ImaTileIter it(image); !it.done(); it.advance()) {
    const DroskSmartPtr<ImaTile> tile = it.computedTile();
    if (tile.isNull() || !putSamples(*tile, at, left)) return 0;
  }
  // Rounding up keeps the rectangle from being empty, and it stays inside the image: a width of 5
  // gives columns 1 to 3, a width of 1 gives column 0.
  const ImaRect middle(width / 4, height / 4, (width + 1) / 2, (height + 1) / 2);
  const DroskSmartPtr<ImaRectBuffer> part(
      new ImaRectBuffer(middle, bands, PixelInterleaved, ImaDataType(ImaDataType::UnsignedChar)));
  const DroskSmartPtr<ImaXyRegion> region(new ImaXySimpleRegion(output->getCoordSpace(), middle));
  const DroskSmartPtr<ImaImageRequestDesc> request(new ImaImageRequestDesc(region, output));
  if (!last->fillRect(part, output, request, false) || !putSamples(*part, at, left)) return 0;
  return static_cast<std::uint32_t>(at - out);
}

}  // extern "C"
