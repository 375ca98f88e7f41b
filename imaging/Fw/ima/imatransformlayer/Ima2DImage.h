// The demand-driven picture of one output of a transform at one resolution:
// a grid of tiles, each made when first asked for and computed when its data
// is first needed, by the image's kernel or, without one, by the transform
// through the container that made the image.
//
// Render threads ask one image for tiles at once: the tile table is guarded
// by the image's own lock, which is never held while anything computes.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "DroskMutex.h"
#include "DroskSmartPtr.h"
#include "ImaDataOrg.h"
#include "ImaEmbeddedRenderedItemContainer.h"
#include "ImaImageOp.h"
#include "ImaRect.h"
#include "ImaRectBuffer.h"
#include "ImaTile.h"
#include "ImaTileId.h"

class ImaContainerBase;
class ImaOutputConnectionPoint;

class Ima2DImage : public ImaEmbeddedRenderedItemContainer {
 public:
  // width x height pixels in tiles of the organisation; a tile width or
  // height of 0 takes the image's.
  Ima2DImage(const ImaTileId *resolution, const ConstDroskSmartPtr<ImaDataOrg> &tileOrg, std::int32_t width,
             std::int32_t height, ImaContainerBase *container);
  // One cached tile holding the buffer; the image reaches from (0, 0) to the
  // buffer's far corner.
  explicit Ima2DImage(const DroskSmartPtr<ImaRectBuffer> &buffer);
  // The grid comes from the kernel's output description.
  Ima2DImage(const ImaTileId *resolution, const DroskSmartPtr<ImaImageOp> &op, ImaContainerBase *container);
  Ima2DImage(const DroskSmartPtr<ImaImageOp> &op, ImaContainerBase *container);
  ~Ima2DImage() override;
  Ima2DImage(const Ima2DImage &) = delete;
  Ima2DImage &operator=(const Ima2DImage &) = delete;

  // The container's owner; null without container.
  ImaOutputConnectionPoint *getOwner() const;
  // "<address>(<columns>,<rows>,<width>,<height>[,<tile width>,<tile height>]):"
  void print(std::ostream &stream) const;

  ConstDroskSmartPtr<ImaDataOrg> dataOrg() const;
  // Null when the tile does not exist; out of range also prints a line.
  DroskSmartPtr<ImaTile> findTile(std::int32_t column, std::int32_t row);
  // Puts the tile into its table entry (clipped to the image in the last
  // column and row) and makes this image its container.
  void insertTile(const DroskSmartPtr<ImaTile> &tile);
  // The tile, made when missing; not computed.
  DroskSmartPtr<ImaTile> createTile(std::int32_t column, std::int32_t row);
  // The tile, made and computed; null out of range. ImaError 602 when
  // nothing can compute it.
  DroskSmartPtr<ImaTile> getTile(std::int32_t column, std::int32_t row);
  void discardReference(ImaRenderedItem *item) override;
  // While caching, the table holds a reference to each of its tiles.
  void setCaching(bool on);
  bool isCaching() const { return caching; }

  // The data over the rectangle: a view on the tile when it lies in one,
  // else (with copy) a new buffer; null otherwise.
  DroskSmartPtr<ImaRectBuffer> getData(const ImaRect &rect, bool copy);
  // Fills the buffer's rectangle: takes over a freshly computed tile's
  // bytes, lets the kernel or transform write straight into it, or copies.
  bool fillRWBuffer(DroskSmartPtr<ImaRectBuffer> buffer, bool copy);
  bool getRect(const DroskSmartPtr<ImaRectBuffer> &buffer, bool copy) { return fillRWBuffer(buffer, copy); }
  // The data over the rectangle into a buffer that may lie elsewhere:
  // shares a tile's bytes when the layouts allow, else fills when asked.
  bool shareBuffer(const DroskSmartPtr<ImaRectBuffer> &buffer, const ImaRect &rect, bool fill);
  // Rebuilds the grid from the kernel (tiles of 128 to 256 pixels when the
  // kernel accepts them).
  void initFromOp();

  // The text that names the image in errors.
  std::string description() const;

  std::int32_t columns() const { return tileColumns; }
  std::int32_t rows() const { return tileRows; }
  const ImaRect &imageRect() const { return imageRectangle; }
  const ImaTileId *resolution() const { return resolutionId.get(); }
  bool isFilling() const { return filling; }

  DroskSmartPtr<ImaImageOp> _op;
  ImaContainerBase *_container = nullptr;

 private:
  bool inRange(std::int32_t column, std::int32_t row) const {
    return column >= 0 && row >= 0 && column < tileColumns && row < tileRows;
  }
  // Out of range prints the operation's line.
  bool inRangeOrSay(const char *what, std::int32_t column, std::int32_t row) const;
  // The entry with a reference, or null when empty or dying; under the lock.
  DroskSmartPtr<ImaTile> entry(std::int32_t column, std::int32_t row);
  void sizeGrid();
  DroskSmartPtr<ImaImageOp> kernel() const;
  // Without kernel, the container is asked for one first.
  DroskSmartPtr<ImaImageOp> attachedKernel();
  DroskSmartPtr<ImaTile> createTileChecked(std::int32_t column, std::int32_t row);
  DroskSmartPtr<ImaTile> getTileChecked(std::int32_t column, std::int32_t row);
  bool canFillDirectly(const ImaRectBuffer &buffer);
  // Computes the buffer straight from the kernel or the transform; false
  // when neither exists.
  bool generateInto(ImaRectBuffer &buffer, const DroskSmartPtr<ImaTile> &tile);
  bool fillFromTiles(DroskSmartPtr<ImaRectBuffer> &buffer, bool copy, std::string &where);

  bool setUp = false;
  std::int32_t tileColumns = 0;
  std::int32_t tileRows = 0;
  ImaRect imageRectangle;
  ConstDroskSmartPtr<ImaDataOrg> tileOrganisation;
  std::vector<ImaTile *> table;
  // Dying tiles whose entries new tiles took; they leave without a word.
  std::vector<ImaTile *> replacedDying;
  std::unique_ptr<ImaTileId> resolutionId;
  bool caching = false;
  bool filling = false;
  mutable DroskMutex tableLock;
  // Guards _op while render threads ask the container for a kernel; taken
  // before the table lock, never after it.
  mutable DroskMutex opLock;
};
