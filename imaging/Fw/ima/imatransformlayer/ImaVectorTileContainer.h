// The tile container of an image output: one tiled image per resolution,
// each made on the first request for it, and the images' way back to the
// producing transform.
//
// Render threads ask for images and tiles at once: the map is guarded by
// the container's lock, which is never held while an image is made or
// anything computes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DroskMutex.h"
#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaContainerBase.h"
#include "ImaDataDesc.h"
#include "ImaTileContainer.h"
#include "ImaTileId.h"
#include "ImaXyRegion.h"

class ImaImageOutputCP;
class ImaImageRequestDesc;
class ImaTransform;

template <class Id>
class ImaVectorTileContainer;

template <>
class ImaVectorTileContainer<ImaTileId> : public ImaTileContainer<ImaTileId>, public ImaContainerBase {
 public:
  // Walks tiles. Made missing: every tile of the region's resolution, made
  // where missing. Otherwise: every existing tile of every image, images
  // in resolution order, each row by row.
  class Iterator : public ImaRenderedItemContainer::Iterator {
   public:
    Iterator(ImaVectorTileContainer &container, bool makeMissing, const DroskSmartPtr<ImaXyRegion> &region);
    Iterator(const Iterator &) = delete;
    Iterator &operator=(const Iterator &) = delete;
    ~Iterator() override;
    // Counted: a tile made here lives while the caller holds it.
    DroskSmartPtr<ImaRenderedItem> current() override;
    void advance() override;
    virtual bool done() const;
    bool atEnd() const override { return done(); }

   private:
    void step();
    void skip();

    ImaVectorTileContainer *container;
    Ima2DImage *image = nullptr;
    DroskSmartPtr<ImaXyRegion> region;
    bool finished = false;
    // The images of the all-images walk, taken when it starts.
    std::vector<DroskSmartPtr<Ima2DImage>> images;
    std::size_t position = 0;
    bool makeMissing;
    std::int32_t column = 0;
    std::int32_t row = 0;
  };

  explicit ImaVectorTileContainer(ImaImageOutputCP *owner);
  ~ImaVectorTileContainer() override;

  // The image of the id's resolution, made when missing; the container
  // keeps it alive.
  Ima2DImage *get2DImage(const ImaTileId &id);
  Ima2DImage *get2DImage(std::int32_t width, std::int32_t height);
  // The image at the output's largest resolution; null when any size is
  // available.
  Ima2DImage *get2DImage();

  void addTile(const DroskSmartPtr<ImaTile> &tile) override;
  DroskSmartPtr<ImaTile> findTile(const ImaTileId &id) override;
  DroskSmartPtr<ImaTile> createTile(const ImaTileId &id) override;
  DroskSmartPtr<ImaTile> getComputedTile(const ImaTileId &id) override;
  void discardReference(ImaRenderedItem *item) override;
  void setCaching(bool on) override;
  // Every existing tile becomes stale.
  void invalidateAll() override;
  // Forgets every image; the caching stays as it was.
  void reset();
  void print(std::ostream &stream) const override;
  // Owned by the caller. ImaError 122 for a request that is not an image
  // request, 124 for the made-missing walk without region.
  Iterator *createIterator(bool makeMissing, const DroskSmartPtr<ImaDataDesc> &request);
  ImaRenderedItemContainer::Iterator *makeIterator(int makeMissing, const DroskSmartPtr<ImaDataDesc> &request) override {
    return createIterator(makeMissing != 0, request);
  }

  DroskSmartPtr<ImaTile> createTile(Ima2DImage &image, std::int32_t column, std::int32_t row) override;
  void attachOp(Ima2DImage &image) override;
  void computeTile(ImaTile &tile) override;
  bool genRect(Ima2DImage &image, ImaRectBuffer &buffer) override;
  void genTile(Ima2DImage &image, ImaTile &tile) override;
  bool canGenerateInto(const ImaDataOrg &org) override;
  bool canGenerateInto(const ImaRectBuffer &buffer) override;
  void workDone(std::int32_t count) override;
  ImaOutputConnectionPoint *getOwner() const override { return owner; }
  std::string describe() const override;

  bool isCaching() const { return caching; }
  // The images with the ids they were first asked for, in resolution order.
  std::vector<std::pair<ImaTileId, DroskSmartPtr<Ima2DImage>>> entries() const;

 private:
  ImaImageOutputCP *output() const;
  ImaTransform *transform() const;
  std::int32_t outputIndex() const;
  // The image of the id's resolution when there is one; nothing is made.
  DroskSmartPtr<Ima2DImage> existingImage(const ImaTileId &id) const;
  std::vector<DroskSmartPtr<Ima2DImage>> imagesInOrder() const;
  // A request of the output at that pixel resolution over the rectangle.
  DroskSmartPtr<ImaImageRequestDesc> request(const ImaTileId *resolution, const ImaRect &rect) const;

  std::map<ImaTileId, DroskSmartPtr<Ima2DImage>> images;
  bool caching = false;
  mutable DroskMutex mapLock;
};
