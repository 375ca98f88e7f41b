// One frame of a roll as the colour engine sees it: a facade over its body.
// An order links the scene to itself (without counting it), its path
// declares, analyses and exports it, and the exported parameter pack
// becomes the image-operation graph that renders the frame. No lock of its
// own: one thread at a time uses a scene.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "OrvCapability.h"
#include "OrvImageData.h"
#include "OrvObject.h"
#include "OrvParameterPack.h"
#include "OrvProcessingPath.h"
#include "OrvSceneContext.h"
#include "OrvSceneImpl.h"
#include "orvRenderBuilder.h"

class OrvOrder;

class OrvScene : public OrvObject {
 public:
  using CapabilityPosition = OrvCapabilityStorage::Position;

  // Refused (code 3) while no engine is started.
  OrvScene(std::int32_t identifier, const OrvImageData &image, const OrvSceneContextPtr &context);
  OrvScene(const OrvScene &) = delete;
  OrvScene &operator=(const OrvScene &) = delete;
  ~OrvScene() override;

  virtual std::ostream &print(std::ostream &stream);

  std::int32_t getId() const;
  std::string getName() const;
  OrvOrder *getOwningOrder() const;
  void setOwningOrder(OrvOrder *order);
  OrvErrorPtr getProcessingPath(OrvProcessingPathPtr &path);
  // Has the path export the scene anew, then hands out its pack.
  OrvErrorPtr getParameterPack(OrvParameterPackPtr &pack);
  OrvErrorPtr setParameterPack(OrvParameterPackPtr pack);
  OrvErrorPtr getTransform(ImaTransformGroupPtr &group);
  // Copies the analysis image's record; leaves `image` alone without one.
  OrvErrorPtr getImage(OrvImageData &image);
  OrvErrorPtr getSceneContext(OrvSceneContextPtr &context);
  OrvErrorPtr setSceneContext(const OrvSceneContextPtr &context);
  OrvErrorPtr findCapability(const std::string &name, OrvCapabilityPtr &capability);
  OrvErrorPtr registerCapability(const std::string &name, OrvCapabilityPtr capability);
  // The storage's registerOrFind.
  OrvErrorPtr registerOrFind(const std::string &name, OrvCapabilityPtr &capability);
  OrvErrorPtr beginCapabilities(CapabilityPosition &position);
  OrvErrorPtr endCapabilities(CapabilityPosition &position);
  OrvSceneImpl::ImageList &getImageList();
  OrvSceneImpl::Portfolio &getPortfolio();
  // Takes ownership of the item, replacing (and deleting) an item of the
  // same name; false, keeping nothing of it, when it cannot be stored.
  bool addToPortfolio(OrvPortfolioItem *item);
  OrvPortfolioItem *getPortfolioItem(const std::string &name);

  // The owned body; null when construction failed (the status says why).
  // The native library finds it through the layout table.
  OrvSceneImpl *body = nullptr;
};

using OrvScenePtr = DroskSmartPtr<OrvScene>;
