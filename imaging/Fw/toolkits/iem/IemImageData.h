// The counted body of an image: planes of one element type and size, held
// as plane handles (a plane taken out shares its elements with the image),
// and the memory manager that travels with caller-supplied blocks.
#pragma once

#include <cstdint>

#include "DroskMutex.h"
#include "DroskRefCount.h"
#include "IemMemMgr.h"
#include "IemPlane.h"
#include "IemType.h"

class IemImageData : public DroskRefCount<DroskMutex> {
 public:
  IemImageData(const IemImageData &) = delete;
  IemImageData &operator=(const IemImageData &) = delete;

  // A deep copy that owns its planes and has no memory manager.
  virtual IemImageData *clone() const = 0;
  virtual ~IemImageData();
  // The handle of plane `index` inside the body; throws "Depth mismatch"
  // for an index outside the image.
  virtual IemPlane &getPlane(std::int32_t index) = 0;
  virtual const IemPlane &getPlane(std::int32_t index) const = 0;
  virtual void print() const {}
  // New owned planes of the new size, contents undefined; drops the memory
  // manager.
  virtual void reallocate(std::int32_t numPlanes, std::int32_t rows, std::int32_t cols) = 0;
  virtual void freePlanes() = 0;

  bool getOwnsBlocks() const { return ownsBlocks; }
  const IemMemMgr *getMemMgr() const { return memMgr; }
  const IemType &getType() const { return *type; }
  std::int32_t getRows() const { return rows; }
  std::int32_t getCols() const { return cols; }
  std::int32_t getNumPlanes() const { return numPlanes; }

 protected:
  IemImageData(const IemType &type_, std::int32_t rows_, std::int32_t cols_, std::int32_t numPlanes_)
      : type(&type_), rows(rows_), cols(cols_), numPlanes(numPlanes_) {}

  bool ownsBlocks = false;
  IemMemMgr *memMgr = nullptr;
  const IemType *type;
  std::int32_t rows;
  std::int32_t cols;
  std::int32_t numPlanes;
};

// The body of a byte, short or float image (by the descriptor's code):
// `numPlanes` planes of rows x cols, over `blocks` (one per plane) when
// given. Who frees the blocks: with a memory manager nobody (the body
// deletes the manager instead); without one, plane 0 deletes blocks[0] as
// the array of all planes when `ownsBlocks`, else nobody. Any other code
// throws "Unsupported pixel type"; on any failure the manager stays the
// caller's.
IemImageData *iemNewImageData(const IemType &type, std::int32_t numPlanes, std::int32_t rows, std::int32_t cols,
                              void *const *blocks, bool ownsBlocks, IemMemMgr *memMgr);
// A one-plane body sharing the plane's elements; an empty plane is an
// "Invalid object".
IemImageData *iemNewImageData(const IemPlane &plane);
