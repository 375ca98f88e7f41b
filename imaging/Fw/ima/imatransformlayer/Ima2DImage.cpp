/*
 * Holds an image as a grid of tiles and computes them on demand. The table keeps raw tile pointers
 * in row order, and the image owns a reference to them only while caching is on. A missing tile is
 * first created, then computed by the kernel or, if there is none, by the container. Requests for
 * a rectangle pass on a tile's own memory where the layout allows it, and otherwise generate into
 * the buffer or copy from tiles. tableLock guards the table, and opLock the attaching of a kernel.
 */
#include "Ima2DImage.h"

#include <algorithm>
#include <ostream>
#include <sstream>

#include "DroskMutexLock.h"
#include "DroskPlatform.h"
#include "ImaContainerBase.h"
#include "ImaError.h"
#include "ImaOutputInfo.h"
#include "ImaTileIter.h"
#include "readableTypeName.h"
#include "typeInfoName.h"

namespace ima_2d_image {

// Passed with __LINE__ to the ImaErrors thrown here, as the place of the error.
const char *const kIma2DImageFile = "Ima2DImage";

// Sets a flag for the length of a scope, errors included.
struct Raised {
  // Clearing the flag in the destructor matters for genRect calls that throw: a flag left set
  // would stop getTileChecked from reporting its work.
  explicit Raised(bool &f) : flag(f) { flag = true; }
  ~Raised() { flag = false; }
  bool &flag;
};

// A rectangle at 300,40 of 100 by 50 pixels reads "(300,40)100x50".
std::string rectText(const ImaRect &r) {
  return "(" + std::to_string(r.x) + "," + std::to_string(r.y) + ")" + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

// Tiles hold a size rounded into 128 to 256 pixels: a larger one is cut to
// 256, a smaller one multiplied up to the first multiple of at least 128.
std::int32_t roundedTileSize(std::int32_t size) {
  // 1000 becomes 256; 100 becomes 200 (127 / 100 + 1 = 2 times); 50 becomes 150; 1 becomes 128. A
  // multiple of the old size lets whole old tiles fit into the new one. The size must be at least
  // 1, or the division fails.
  size = std::min(size, 256);
  if (size < 128) size *= 127 / size + 1;
  return size;
}

// The grid origin brought into (-size, 0].
std::int32_t gridOrigin(std::int32_t preferred, std::int32_t size) {
  // With size 256, a preferred origin of 300 gives 299 % 256 - 255 = -212, which is 300 less two
  // tiles. An origin of 256 gives 0, and -300 gives -44. Grid lines stay where they were, and tile
  // 0 starts at or before pixel 0.
  return preferred > 0 ? ((preferred - 1) % size) - size + 1 : -((-preferred) % size);
}

// A zero tile side takes the image's (never below one pixel).
ConstDroskSmartPtr<ImaDataOrg> sizedToImage(const ImaDataOrg &org, std::int32_t width, std::int32_t height) {
  // Only zero sides change: a 0 by 64 organisation on a 600 by 300 image becomes 600 by 64. The
  // lower limit of 1 keeps an empty image from putting a zero side back.
  return org.withOrigin(0, 0)->withSize(org.width == 0 ? std::max(width, 1) : org.width,
                                        org.height == 0 ? std::max(height, 1) : org.height);
}

}  // namespace ima_2d_image

using ima_2d_image::kIma2DImageFile;

// Runs the step; any failure other than a DroskError becomes ImaError 10
// naming the step and the image. The step's text is made only then: the
// tile paths run for every tile, and their texts cost more than the tiles.
#define IMA_2D_IMAGE_GUARDED(operationText, ...)                                                               \
  try {                                                                                                        \
    __VA_ARGS__                                                                                                \
  } catch (const DroskError &) {                                                                               \
    throw;                                                                                                     \
  } catch (...) {                                                                                              \
    throw ImaError(10,                                                                                         \
                   "\nUnknown exception during " + std::string(operationText) + "\nagainst " + description() + \
                       "\nWindows function GetLastError() returned error code value " +                        \
                       std::to_string(drosk_platform::lastErrorCode()),                                        \
                   kIma2DImageFile, __LINE__);                                                                 \
  }

Ima2DImage::Ima2DImage(const ImaTileId *resolution, const ConstDroskSmartPtr<ImaDataOrg> &tileOrg,
                       std::int32_t width, std::int32_t height, ImaContainerBase *container)
    : _container(container),
      imageRectangle(0, 0, width, height),
      tileOrganisation(tileOrg->width == 0 || tileOrg->height == 0
                           ? ima_2d_image::sizedToImage(*tileOrg, width, height)
                           : tileOrg),
      resolutionId(resolution == nullptr ? nullptr : new ImaTileId(*resolution)) {
  // The members above must be set first, as sizeGrid reads both the rectangle and the
  // organisation.
  sizeGrid();
  setUp = true;
}

// Wraps a ready buffer as an image of one tile. The image still starts at 0,0: a buffer at 10,20
// of 100 by 50 pixels gives a 110 by 70 image whose tile has its origin at 10,20. Caching is on
// from the start because the tile's only other pointer is a temporary; without the reference
// insertTile takes, the tile would die at once.
Ima2DImage::Ima2DImage(const DroskSmartPtr<ImaRectBuffer> &buffer) : caching(true) {
  const ImaRect &r = buffer->getRect();
  imageRectangle = ImaRect(0, 0, r.x + r.width, r.y + r.height);
  tileOrganisation = buffer->getDataOrg()->withOrigin(r.x, r.y);
  tileColumns = 1;
  tileRows = 1;
  table.assign(1, nullptr);
  insertTile(DroskSmartPtr<ImaTile>(new ImaTile(buffer, ImaTileId(0, 0))));
  setUp = true;
}

Ima2DImage::Ima2DImage(const ImaTileId *resolution, const DroskSmartPtr<ImaImageOp> &op,
                       ImaContainerBase *container)
    : _op(op), _container(container), resolutionId(resolution == nullptr ? nullptr : new ImaTileId(*resolution)) {
  // Throws if the kernel cannot describe its output or its size differs from the resolution. With
  // a null kernel it returns early, and the grid is not set up.
  initFromOp();
}

Ima2DImage::Ima2DImage(const DroskSmartPtr<ImaImageOp> &op, ImaContainerBase *container)
    : Ima2DImage(nullptr, op, container) {}

// Tiles held elsewhere may outlive the image, so each one loses its link back before the table
// goes. The image's own references are collected under the lock and dropped after it, so no tile
// is deleted while tableLock is held.
Ima2DImage::~Ima2DImage() {
  std::vector<ImaTile *> cached;
  {
    DroskMutexLock guard(&tableLock);
    for (auto it = table.rbegin(); it != table.rend(); ++it) {
      if (*it == nullptr) continue;
      (*it)->container = nullptr;
      if (caching) cached.push_back(*it);
    }
    table.clear();
  }
  for (ImaTile *tile : cached)
    if (tile->decRef()) delete tile;
}

// Returns what is attached now, null included, and unlike attachedKernel never asks the container.
DroskSmartPtr<ImaImageOp> Ima2DImage::kernel() const {
  DroskMutexLock guard(&opLock);
  return _op;
}

DroskSmartPtr<ImaImageOp> Ima2DImage::attachedKernel() {
  // One thread asks the transform; the others wait for its answer.
  DroskMutexLock guard(&opLock);
  // attachOp runs with opLock held and sets the kernel on this image, so _op is read again
  // afterwards. It can still be null, and callers then turn to the container.
  if (_op.isNull() && _container != nullptr) _container->attachOp(*this);
  return _op;
}

ImaOutputConnectionPoint *Ima2DImage::getOwner() const {
  return _container == nullptr ? nullptr : _container->getOwner();
}

// Writes the address as a decimal number, then the grid and the sizes: a 600 by 300 image with
// 256-pixel tiles from 0,0 ends in "(3,2,600,300,256,256):". The tile size is left out while there
// is no organisation.
void Ima2DImage::print(std::ostream &stream) const {
  stream << reinterpret_cast<std::uintptr_t>(this) << "(" << tileColumns << "," << tileRows << ","
         << imageRectangle.width << "," << imageRectangle.height;
  if (!tileOrganisation.isNull()) stream << "," << tileOrganisation->width << "," << tileOrganisation->height;
  stream << "):";
}

ConstDroskSmartPtr<ImaDataOrg> Ima2DImage::dataOrg() const { return tileOrganisation; }

// The public entry points use this to turn a bad position into a printed line and a null tile; the
// methods named Checked skip it and rely on their callers.
bool Ima2DImage::inRangeOrSay(const char *what, std::int32_t column, std::int32_t row) const {
  if (inRange(column, row)) return true;
  drosk_platform::writeStandardOutputLine(std::string("OUT OF RANGE -- ") + what + " " + std::to_string(column) +
                                          " " + std::to_string(row) + " " + std::to_string(tileColumns) + " " +
                                          std::to_string(tileRows) + " " +
                                          std::to_string(reinterpret_cast<std::uintptr_t>(this)));
  return false;
}

// Does no range check of its own. Entries lie row by row, so column 2 of row 1 in a grid of 3
// columns is entry 2 + 1 * 3 = 5.
DroskSmartPtr<ImaTile> Ima2DImage::entry(std::int32_t column, std::int32_t row) {
  DroskMutexLock guard(&tableLock);
  ImaTile *tile = table[static_cast<std::size_t>(column + row * tileColumns)];
  // A tile whose count has reached zero is being destroyed: it is gone.
  if (tile == nullptr || !tile->incRefUnlessZero()) return DroskSmartPtr<ImaTile>();
  DroskSmartPtr<ImaTile> held(tile);
  tile->decRef();
  return held;
}

DroskSmartPtr<ImaTile> Ima2DImage::findTile(std::int32_t column, std::int32_t row) {
  if (!inRangeOrSay("findTile", column, row)) return DroskSmartPtr<ImaTile>();
  return entry(column, row);
}

// Puts the tile at the position in its id, replacing any entry there. Without caching the table
// holds a bare pointer, so the caller has to keep the tile alive.
void Ima2DImage::insertTile(const DroskSmartPtr<ImaTile> &tile) {
  const std::int32_t column = tile->id.column;
  const std::int32_t row = tile->id.row;
  if (!inRange(column, row)) {
    drosk_platform::writeStandardOutputLine("OUT OF RANGE -- insertTile " + std::to_string(column) + " " +
                                            std::to_string(row) + " " + std::to_string(tileColumns) + " " +
                                            std::to_string(tileRows));
    return;
  }
  // Tiles at the right and lower edge are cut to the image: in a 600 by 300 image with 256-pixel
  // tiles from 0,0, tile 2,1 keeps 88 by 44 pixels.
  if (column == tileColumns - 1 || row == tileRows - 1) tile->setRect(tile->getRect().intersect(imageRectangle));
  DroskMutexLock guard(&tableLock);
  ImaTile *&slot = table[static_cast<std::size_t>(column + row * tileColumns)];
  // A tile being destroyed on another thread still has to leave; it will
  // find its entry taken by this one.
  if (slot != nullptr && slot != tile.get() && slot->refCount() <= 0) replacedDying.push_back(slot);
  slot = tile.get();
  tile->container = this;
  if (caching) tile->incRef();
}

DroskSmartPtr<ImaTile> Ima2DImage::createTile(std::int32_t column, std::int32_t row) {
  if (!inRangeOrSay("createTile", column, row)) return DroskSmartPtr<ImaTile>();
  return createTileChecked(column, row);
}

DroskSmartPtr<ImaTile> Ima2DImage::createTileChecked(std::int32_t column, std::int32_t row) {
  // Making a tile computes nothing, so the lock is held across it: two
  // threads asking for one missing tile get the same one.
  DroskMutexLock guard(&tableLock);
  // entry and insertTile take tableLock again on this same thread, so the lock has to allow nested
  // locking by its holder.
  DroskSmartPtr<ImaTile> tile = entry(column, row);
  if (!tile.isNull()) return tile;
  const std::string where = "createTile(" + std::to_string(column) + "," + std::to_string(row) + ")";
  // With a container, its createTile supplies the tile and the call returns from inside the
  // guarded block. The image builds and inserts a plain tile only when there is none.
  IMA_2D_IMAGE_GUARDED(where, {
    if (_container != nullptr) return _container->createTile(*this, column, row);
    tile = new ImaTile(*tileOrganisation, ImaTileId(column, row));
    insertTile(tile);
  })
  return tile;
}

DroskSmartPtr<ImaTile> Ima2DImage::getTile(std::int32_t column, std::int32_t row) {
  if (!inRangeOrSay("getTile", column, row)) return DroskSmartPtr<ImaTile>();
  return getTileChecked(column, row);
}

// Returns the tile with its samples computed. An attached kernel comes first, then the container's
// computeTile; with neither, it throws 602. The position must already be in range, as a null tile
// is not expected here.
DroskSmartPtr<ImaTile> Ima2DImage::getTileChecked(std::int32_t column, std::int32_t row) {
  DroskSmartPtr<ImaTile> tile = createTileChecked(column, row);
  // A computed tile returns before attachedKernel is called, so reading finished tiles never makes
  // the container attach a kernel.
  if (tile->testFlags(ImaRenderedItem::computed)) return tile;
  const DroskSmartPtr<ImaImageOp> op = attachedKernel();
  const auto at = [column, row] {
    return "getTile(" + std::to_string(column) + "," + std::to_string(row) + ") calling ";
  };
  if (op.isNull()) {
    if (_container == nullptr)
      throw ImaError(602,
                     "An Ima2DImage has no tile or rectbuffer with allocated data, nor does it have an ImaImageOp or "
                     "containing connection point with which to generate a tile (getTile)",
                     kIma2DImageFile, __LINE__);
    IMA_2D_IMAGE_GUARDED(at() + "_container->computeTile(t)", _container->computeTile(*tile);)
  } else {
    IMA_2D_IMAGE_GUARDED(at() + "_op->getTile(t,0)", op->getTile(*tile, 0);)
  }
  // While generateInto is filling a buffer it reports the work itself, so a tile computed in that
  // time is not counted a second time.
  if (_container != nullptr && !filling) _container->workDone(1);
  return tile;
}

// Takes a tile that is going away out of the table. Wrong types, positions and entries are printed
// and ignored, not thrown.
void Ima2DImage::discardReference(ImaRenderedItem *item) {
  auto *tile = dynamic_cast<ImaTile *>(item);
  if (tile == nullptr) {
    drosk_platform::writeStandardOutputLine("Not a tile in Ima2DImage::discardReference");
    return;
  }
  const std::int32_t column = tile->id.column;
  const std::int32_t row = tile->id.row;
  if (!inRange(column, row)) {
    drosk_platform::writeStandardOutputLine(
        "OUT OF RANGE -- discardReference " + std::to_string(reinterpret_cast<std::uintptr_t>(item)) + " " +
        std::to_string(column) + " " + std::to_string(row) + " " + std::to_string(tileColumns) + " " +
        std::to_string(tileRows));
    return;
  }
  DroskMutexLock guard(&tableLock);
  ImaTile *&slot = table[static_cast<std::size_t>(column + row * tileColumns)];
  // The slot may already hold a newer tile, which must stay. A tile listed in replacedDying is
  // expected here and is only struck off that list.
  if (slot != tile) {
    const auto replaced = std::find(replacedDying.begin(), replacedDying.end(), tile);
    if (replaced != replacedDying.end()) {
      replacedDying.erase(replaced);
      return;
    }
    drosk_platform::writeStandardOutputLine("Invalid tile in Ima2DImage::discardReference");
    return;
  }
  slot = nullptr;
}

void Ima2DImage::setCaching(bool on) {
  std::vector<ImaTile *> released;
  {
    DroskMutexLock guard(&tableLock);
    // Without this return, switching caching on twice would take two references on each tile, and
    // switching it off would give back only one.
    if (on == caching) return;
    for (ImaTile *tile : table) {
      if (tile == nullptr) continue;
      if (!on) {
        // The table entry stays: a tile still used elsewhere can be found after caching ends,
        // until its last user lets go.
        released.push_back(tile);
      } else if (!tile->incRefUnlessZero()) {
        // Dying already: its destructor will clear the entry.
      }
    }
    // Changed under the same lock as the references, so an insertTile on another thread sees
    // either the old state of both or the new one.
    caching = on;
  }
  // Outside the lock: a tile that dies here clears its own entry.
  for (ImaTile *tile : released)
    if (tile->decRef()) delete tile;
}

void Ima2DImage::sizeGrid() {
  DroskMutexLock guard(&tableLock);
  // The last pixel decides the count: for width 600 and 256-pixel tiles from 0, pixel 599 lies in
  // column 2, which makes 3 columns. With a negative origin the same width can need one more.
  tileColumns = tileOrganisation->columnOf(imageRectangle.width - 1) + 1;
  tileRows = tileOrganisation->rowOf(imageRectangle.height - 1) + 1;
  // An empty image has no last pixel, so the count worked out above means nothing and is set to 0;
  // the table is then empty.
  if (imageRectangle.width <= 0) tileColumns = 0;
  if (imageRectangle.height <= 0) tileRows = 0;
  table.assign(static_cast<std::size_t>(std::max(tileColumns, 0) * std::max(tileRows, 0)), nullptr);
}

void Ima2DImage::initFromOp() {
  if (_op.isNull()) return;
  ImaOutputInfo info;
  if (!_op->getOutputInfo(info, 0))
    throw ImaError(3,
                   std::string("The Op (") + readableTypeName(typeInfoName(typeid(*_op))) +
                       ") for this operation returns a bad status from outputInfo(): " + info.status.getMessage(),
                   kIma2DImageFile, __LINE__);
  // A resolution is a promise about size, so any difference is an error. The check comes before
  // the old tiles are dropped, so a failure here leaves the old grid in place.
  if (resolutionId != nullptr && (info.width != resolutionId->width || info.height != resolutionId->height))
    throw ImaError(3,
                   "Ima2DImage error: its size (" + std::to_string(info.width) + "," + std::to_string(info.height) +
                       ") does not match its resolution (" + std::to_string(resolutionId->width) + "," +
                       std::to_string(resolutionId->height) + ")",
                   kIma2DImageFile, __LINE__);
  {
    // Tiles of the old grid keep living without this image.
    std::vector<ImaTile *> cached;
    {
      DroskMutexLock guard(&tableLock);
      for (ImaTile *tile : table) {
        if (tile == nullptr) continue;
        // Cut off before the table is cleared, so that an old tile dying later does not look for
        // its entry in the new grid.
        tile->container = nullptr;
        if (caching) cached.push_back(tile);
      }
      table.clear();
    }
    for (ImaTile *tile : cached)
      if (tile->decRef()) delete tile;
  }
  imageRectangle = ImaRect(0, 0, info.width, info.height);
  const ConstDroskSmartPtr<ImaDataOrg> output = info.getDataOrg();
  // A zero side means the whole image on that side; it is filled in before rounding, so a
  // 1000-pixel image asks for 256-pixel tiles.
  std::int32_t tw = output->width == 0 ? info.width : output->width;
  std::int32_t th = output->height == 0 ? info.height : output->height;
  tw = ima_2d_image::roundedTileSize(std::max(tw, 1));
  th = ima_2d_image::roundedTileSize(std::max(th, 1));
  ConstDroskSmartPtr<ImaDataOrg> chosen = output;
  if (tw != output->width || th != output->height) {
    const ConstDroskSmartPtr<ImaDataOrg> resized = output->withSize(tw, th);
    // The kernel has the last word on a changed tile size. If it refuses, its own organisation
    // stands, provided neither side is zero.
    if (_op->acceptsDataOrg(*resized, 0)) {
      chosen = resized;
    } else if (output->width == 0 || output->height == 0) {
      // A grid cannot be built on a zero tile side: it takes the image's.
      chosen = ima_2d_image::sizedToImage(*output, info.width, info.height);
    }
  }
  // The origin comes from the kernel's output but is wrapped by the size finally chosen, since
  // that size spaces the grid lines.
  tileOrganisation = chosen->withOrigin(ima_2d_image::gridOrigin(output->originX, chosen->width),
                                        ima_2d_image::gridOrigin(output->originY, chosen->height));
  // A kernel that computes only its whole output may describe its input's
  // tiles, already of a usable size: its image still holds one tile.
  if (_op->producesWholeImageOnly())
    tileOrganisation = output->withOrigin(0, 0)->withSize(std::max(info.width, 1), std::max(info.height, 1));
  // Last, because it needs the final rectangle and organisation and fills the table with empty
  // entries.
  sizeGrid();
  setUp = true;
}

// Error texts are built from this, also for images not yet set up, so it copes with a missing
// organisation, kernel or container. A grid of one column or row gives the image's side as the
// tile side; otherwise a zero tile side reads "Unknown".
std::string Ima2DImage::description() const {
  auto side = [](std::int32_t count, std::int32_t whole, std::int32_t tile) {
    if (count == 1) return std::to_string(whole);
    return tile > 0 ? std::to_string(tile) : std::string("Unknown");
  };
  const std::int32_t tw = tileOrganisation.isNull() ? 0 : tileOrganisation->width;
  const std::int32_t th = tileOrganisation.isNull() ? 0 : tileOrganisation->height;
  std::ostringstream text;
  text << "Ima2DImage with" << "\n    origin:         (" << imageRectangle.x << "," << imageRectangle.y << ")"
       << "\n    width  (pixels): " << imageRectangle.width << "\n    height (pixels): " << imageRectangle.height
       << "\n    width  (tiles):  " << tileColumns << "\n    height (tiles):  " << tileRows
       << "\n    tile width:      " << side(tileColumns, imageRectangle.width, tw)
       << "\n    tile height:     " << side(tileRows, imageRectangle.height, th)
       << "\n    2D op pointer:   " << (_op.isNull() ? "NULL" : "Non-NULL")
       << "\n    container:       " << (_container == nullptr ? std::string("NULL") : _container->describe());
  return text.str();
}

bool Ima2DImage::canFillDirectly(const ImaRectBuffer &buffer) {
  // Uses kernel() and not attachedKernel(), so merely asking attaches nothing. If there is no
  // kernel yet, the container answers.
  const DroskSmartPtr<ImaImageOp> op = kernel();
  if (!op.isNull()) return op->acceptsBuffer(buffer, 0);
  return _container != nullptr && _container->canGenerateInto(buffer);
}

// Computes straight into the buffer without storing a tile. It returns false only when there is
// neither kernel nor container; errors from either pass through to the caller.
bool Ima2DImage::generateInto(ImaRectBuffer &buffer, const DroskSmartPtr<ImaTile> &tile) {
  const DroskSmartPtr<ImaImageOp> op = attachedKernel();
  if (!op.isNull()) {
    ima_2d_image::Raised raised(filling);
    op->genRect(buffer, 0);
  } else if (_container != nullptr) {
    ima_2d_image::Raised raised(filling);
    _container->genRect(*this, buffer);
  } else {
    return false;
  }
  // The tile's own computation is no longer wanted.
  if (!tile.isNull()) tile->releaseDependents();
  if (_container != nullptr) _container->workDone(1);
  return true;
}

// Fills the buffer in the cheapest way that applies: taking over a tile's data, generating
// straight into it, or copying. With copy false the last way is barred and false is returned
// instead. Parts of the buffer outside the image are not written.
bool Ima2DImage::fillRWBuffer(DroskSmartPtr<ImaRectBuffer> buffer, bool copy) {
  // A buffer with no organisation has nowhere to put samples.
  if (buffer.isNull() || buffer->getDataBuffer().isNull() || buffer->getDataOrg().isNull()) return false;
  const auto tme = [rect = buffer->getRect()] { return "[tme=" + ima_2d_image::rectText(rect) + "]"; };
  std::int32_t column = 0;
  std::int32_t row = 0;
  const auto &bytes = buffer->getDataBuffer();
  // Data can be taken over only by a buffer that has no memory yet and whose data object nobody
  // else holds, and only if one tile covers its rectangle.
  if (bytes->bytes == nullptr && bytes->refCount() == 1 &&
      tileOrganisation->isOneTile(buffer->getRect(), column, row) && inRange(column, row)) {
    IMA_2D_IMAGE_GUARDED("fillRWBuffer() in \"while (!me->isAllocated( )) loop\" " + tme(), {
      const ImaRect &r = buffer->getRect();
      DroskSmartPtr<ImaTile> existing = entry(column, row);
      if (existing.isNull() || existing->useCount() <= 1) {
        // Let go before the tile is fetched again, so that this handle does not add to the use
        // counts tested below.
        existing.release();
        DroskSmartPtr<ImaTile> tile = createTileChecked(column, row);
        if (buffer->getDataOrg()->isSameLayout(*tile->getDataOrg(), false) &&
            tile->offsetOf(r.x, r.y) == buffer->offsetOf(r.x, r.y) && tile->useCount() <= 2) {
          // The count is tested again after computing, because another user may have picked up the
          // tile in the meantime; its data must then stay with it.
          tile = getTileChecked(column, row);
          if (tile->useCount() <= 2) {
            buffer->takeData(*tile);
            return true;
          }
        }
      }
    })
  }
  buffer = buffer->subBuffer(imageRectangle);
  // Nothing of the buffer lies in the image: nothing to write.
  if (buffer->getRect().isEmpty()) return true;
  const bool direct = canFillDirectly(*buffer);
  const auto subTme = [rect = buffer->getRect()] { return "[tme=" + ima_2d_image::rectText(rect) + "]"; };
  const bool one = tileOrganisation->isOneTile(buffer->getRect(), column, row);
  if (one && direct) {
    bool generated = false;
    IMA_2D_IMAGE_GUARDED("fillRWBuffer() in \"if one tile and can fill directly\" " + subTme(), {
      DroskSmartPtr<ImaTile> tile = createTileChecked(column, row);
      if (tile->testFlags(ImaRenderedItem::computed) || tile->useCount() > 2) {
        // A computed tile, or one that others are using, is better copied than generated a second
        // time.
        generated = false;
      } else {
        if (!generateInto(*buffer, tile)) return false;
        generated = true;
      }
    })
    if (generated) return true;
  }
  // From here on the samples can only be copied out of tiles, which the caller has ruled out with
  // copy false.
  if (!copy) return false;
  if (one) {
    IMA_2D_IMAGE_GUARDED("fillRWBuffer() in \"if one tile and cannot fill directly\" " + subTme(), {
      DroskSmartPtr<ImaTile> tile = getTileChecked(column, row);
      buffer->copyFrom(*tile, buffer->getRect());
    })
    return true;
  }
  // fillFromTiles updates this text for each tile. The guard builds its message only after a
  // failure, so the message names the tile that was being worked on.
  std::string where = "Unknown";
  IMA_2D_IMAGE_GUARDED("fillRWBuffer() in \"while (!tileIter.done( )) loop\" " + subTme() +
                           " Q:Copying a Tile? A:" + where,
                       { return fillFromTiles(buffer, direct, where); })
  return true;
}

bool Ima2DImage::fillFromTiles(DroskSmartPtr<ImaRectBuffer> &buffer, bool direct, std::string &where) {
  for (ImaTileIter it(DroskSmartPtr<Ima2DImage>(this), buffer->getRect()); !it.done(); it.advance()) {
    DroskSmartPtr<ImaTile> tile = entry(it.currentColumn(), it.currentRow());
    // Fresh means that no finished samples exist and the tile is not in wider use, so generating
    // past it wastes nothing.
    const bool fresh =
        tile.isNull() || (!tile->testFlags(ImaRenderedItem::computed) && tile->useCount() <= 2);
    if (fresh && direct) {
      // Only this tile's share of the buffer is generated; the other shares are left to their own
      // turns of the loop.
      DroskSmartPtr<ImaRectBuffer> sub = buffer->subBuffer(it.tileRect());
      where = "No [sub-rect=" + ima_2d_image::rectText(sub->getRect()) + "]";
      if (!generateInto(*sub, tile)) return false;
    } else {
      where = "Yes, tile_x=" + std::to_string(it.currentColumn()) + " tile_y=" + std::to_string(it.currentRow());
      // Computes the tile if needed, so tiles that are missing or unfinished also end up here when
      // the buffer cannot be filled directly.
      tile = it.computedTile();
      buffer->copyFrom(*tile, buffer->getRect());
    }
  }
  return true;
}

DroskSmartPtr<ImaRectBuffer> Ima2DImage::getData(const ImaRect &rect, bool copy) {
  {
    ImaTileIter walk(DroskSmartPtr<Ima2DImage>(this), rect);
    // A walk that ends before it starts means there is no tile to visit for the rectangle, and the
    // answer is null.
    if (walk.getLastRow() < walk.currentRow()) return DroskSmartPtr<ImaRectBuffer>();
  }
  const auto at = [rect] { return "[rect=" + ima_2d_image::rectText(rect) + "]"; };
  std::int32_t column = 0;
  std::int32_t row = 0;
  // Inside one tile the result is a sub-buffer of that tile. Otherwise null is returned unless
  // copy allows a new buffer.
  if (tileOrganisation->isOneTile(rect, column, row)) {
    IMA_2D_IMAGE_GUARDED("getData() in \"if (dataOrg()->isOneTile(...))\" " + at(), {
      DroskSmartPtr<ImaTile> tile = getTile(column, row);
      if (tile.isNull()) return DroskSmartPtr<ImaRectBuffer>();
      return tile->subBuffer(rect);
    })
  }
  if (!copy) return DroskSmartPtr<ImaRectBuffer>();
  // The new buffer has the full size asked for, but only its part inside the image is filled: for
  // a rectangle reaching 20 pixels past the right edge, those 20 columns are not written.
  IMA_2D_IMAGE_GUARDED("getData() when copying into new buffer " + at(), {
    DroskSmartPtr<ImaRectBuffer> made(new ImaRectBuffer(*tileOrganisation->withSize(rect.width, rect.height),
                                                        rect.x, rect.y, rect.width, rect.height));
    fillRWBuffer(made->subBuffer(imageRectangle), true);
    return made;
  })
  return DroskSmartPtr<ImaRectBuffer>();
}

// Tries to let the buffer use the memory of the tile that holds rect. If that fails, fill decides
// between writing the samples into the buffer and returning false.
bool Ima2DImage::shareBuffer(const DroskSmartPtr<ImaRectBuffer> &buffer, const ImaRect &rect, bool fill) {
  IMA_2D_IMAGE_GUARDED("shareBuffer(...) rect=" + ima_2d_image::rectText(rect), {
    std::int32_t column = 0;
    std::int32_t row = 0;
    const auto &bytes = buffer->getDataBuffer();
    if (!bytes.isNull() && bytes->bytes == nullptr && tileOrganisation->isOneTile(rect, column, row) &&
        inRange(column, row)) {
      DroskSmartPtr<ImaTile> tile = createTileChecked(column, row);
      const ImaRect &own = buffer->getRect();
      // The buffer's first sample must sit at the same offset as the first sample of rect in the
      // tile, or the adopted memory would be read from the wrong place.
      if (buffer->offsetOf(own.x, own.y) == tile->offsetOf(rect.x, rect.y) &&
          tileOrganisation->isSameLayout(*tile->getDataOrg(), false)) {
        tile = getTileChecked(column, row);
        if (buffer->adoptData(*tile, false)) return true;
      }
    }
    if (fill) {
      // The buffer has its own coordinates, so it is shifted onto rect before filling: a buffer at
      // 0,0 and a rect at 300,40 mean a shift of 300,40.
      const ImaRect &own = buffer->getRect();
      return fillRWBuffer(buffer->translated(rect.x - own.x, rect.y - own.y), true);
    }
  })
  return false;
}
