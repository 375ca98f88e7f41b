// The body of a scene: its identifier, the image records supplied with it,
// its own context, the plain link to the order that holds it, the exported
// parameter pack, its capabilities, and the portfolio of named items.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "OrvCapabilityStorage.h"
#include "OrvImageData.h"
#include "OrvObject.h"
#include "OrvParameterPack.h"
#include "OrvPortfolioItem.h"
#include "OrvSceneContext.h"

class OrvOrder;

class OrvSceneImpl : public OrvObject {
 public:
  using ImageList = std::list<OrvImageData>;
  using Portfolio = std::map<std::string, std::unique_ptr<OrvPortfolioItem>>;

  // The context is a copy of the caller's (or a new empty one); a record
  // with a buffer is kept in the image list. Failures go to the status.
  OrvSceneImpl(std::int32_t sceneId, const OrvImageData &image, const OrvSceneContextPtr &callerContext);
  ~OrvSceneImpl() override;

  OrvErrorPtr addImage(const OrvImageData &image);

  const std::int32_t identifier;
  ImageList m_imageList;
  OrvSceneContextPtr context;
  // Not counted: the order clears it when it goes first.
  OrvOrder *owner = nullptr;
  OrvParameterPackPtr parameterPack;
  OrvCapabilityStorage capabilities;
  std::string name;
  Portfolio portfolio;
};
