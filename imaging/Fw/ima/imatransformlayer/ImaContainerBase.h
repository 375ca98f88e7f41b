// What a tiled image needs from the container that made it: the way back to
// the producing transform when the image has no kernel of its own.
#pragma once

#include <cstdint>
#include <string>

#include "DroskSmartPtr.h"
#include "ImaDataOrg.h"
#include "ImaRectBuffer.h"
#include "ImaTile.h"

class Ima2DImage;
class ImaOutputConnectionPoint;

class ImaContainerBase {
 public:
  virtual ~ImaContainerBase() = default;

  // Makes the tile with the image's organisation and resolution and puts it
  // into the image.
  virtual DroskSmartPtr<ImaTile> createTile(Ima2DImage &image, std::int32_t column, std::int32_t row) = 0;
  // Gives the image the transform's kernel for its resolution (maybe none)
  // and rebuilds its grid from it.
  virtual void attachOp(Ima2DImage &image) = 0;
  virtual void computeTile(ImaTile &tile) = 0;
  virtual bool genRect(Ima2DImage &image, ImaRectBuffer &buffer) = 0;
  virtual void genTile(Ima2DImage &image, ImaTile &tile) = 0;
  virtual bool canGenerateInto(const ImaDataOrg &org) = 0;
  virtual bool canGenerateInto(const ImaRectBuffer &buffer) = 0;
  // Finished work for the render in progress.
  virtual void workDone(std::int32_t count) = 0;
  virtual ImaOutputConnectionPoint *getOwner() const = 0;
  virtual std::string describe() const { return "Unknown 2D Image Container Type"; }
};
