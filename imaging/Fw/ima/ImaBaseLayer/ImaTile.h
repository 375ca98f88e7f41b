// One tile of a tiled image: a rect buffer with its tile id. Its container
// is the image whose grid holds it.
#pragma once

#include "ImaRectBuffer.h"
#include "ImaTileId.h"

class ImaTile : public ImaRectBuffer {
 public:
  // A tile of the organisation's grid, with no data yet. A tile never
  // reaches left of or above pixel 0: it is clipped there, and its data
  // offset keeps the samples addressed as if the whole tile existed.
  ImaTile(const ImaDataOrg &org, const ImaTileId &id);
  // The same from a counted organisation. The option word is the one the
  // rect buffer's view constructor takes; our rect buffers have no option
  // to select (the view owns its block and starts without memory), so it
  // changes nothing.
  ImaTile(const ConstDroskSmartPtr<ImaDataOrg> &org, const ImaTileId &id, int bufferOption);
  // Shares the source's data and rectangle; computed when the source holds
  // data.
  ImaTile(const DroskSmartPtr<ImaRectBuffer> &source, const ImaTileId &id);
  // An empty tile of id (-100000, -100000), which no real tile equals.
  ImaTile();
  // Tells the container; an error there is written to standard output, not
  // thrown.
  ~ImaTile() override;

  // Asks the owning image for this tile's data. ImaError 4 when the tile's
  // container is not a tiled image (the only kind that can compute it).
  void compute() override;
  // Off also drops the data buffer: an invalidated tile holds no pixels.
  void setComputed(bool on) override;
  // "{0x<address><id>::<w>,<h>::<queued>,<computed>,<requested>,<count>,
  // <count with sharers>[S]:0x<container>}"
  void printSelf(std::ostream &stream) const override;

  // The process-wide empty tile.
  static const DroskSmartPtr<ImaTile> &emptyTile();

  ImaTileId id;
};
