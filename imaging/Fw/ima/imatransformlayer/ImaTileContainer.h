// The container of an image output's tiles, as its stream data sees it: it
// takes only tiles, found and made by tile id. The container that keeps one
// tiled image per resolution implements it.
#pragma once

#include "DroskSmartPtr.h"
#include "ImaError.h"
#include "ImaRenderedItemContainer.h"
#include "ImaTile.h"

template <class Id>
class ImaTileContainer : public ImaRenderedItemContainer {
 public:
  explicit ImaTileContainer(ImaOutputConnectionPoint *owner) : ImaRenderedItemContainer(owner) {}

  virtual void addTile(const DroskSmartPtr<ImaTile> &tile) = 0;
  // Null when the container holds no tile of that id.
  virtual DroskSmartPtr<ImaTile> findTile(const Id &id) = 0;
  // The tile of that id, made when absent; not computed.
  virtual DroskSmartPtr<ImaTile> createTile(const Id &id) = 0;
  // The tile of that id with its data computed; null outside the grid.
  virtual DroskSmartPtr<ImaTile> getComputedTile(const Id &id) = 0;
  virtual void removeTile(const Id &id) {
    DroskSmartPtr<ImaTile> tile = findTile(id);
    if (!tile.isNull()) discardReference(tile.get());
  }

  // ImaError 2 for an item that is not a tile.
  void addItem(const DroskSmartPtr<ImaRenderedItem> &item) override {
    auto *tile = dynamic_cast<ImaTile *>(item.get());
    if (tile == nullptr) throw ImaError(2, "Can only add tiles to a tile container", "ImaTileContainer", __LINE__);
    addTile(DroskSmartPtr<ImaTile>(tile));
  }
  void removeItem(const DroskSmartPtr<ImaRenderedItem> &item) override {
    auto *tile = dynamic_cast<ImaTile *>(item.get());
    if (tile == nullptr)
      throw ImaError(2, "Can only remove tiles from a tile container", "ImaTileContainer", __LINE__);
    removeTile(tile->id);
  }
  void add(const DroskSmartPtr<ImaRenderedItem> &item) { addItem(item); }
  void remove(const DroskSmartPtr<ImaRenderedItem> &item) { removeItem(item); }
};
