// The base of image kernels. A transform makes a kernel for a tile or
// rectangle it must produce; the framework asks the kernel to describe its
// output, then to compute rectangles of it. A kernel class overrides
// outputInfo and genRect (and sometimes acceptsDataOrg); the rest is shared.
//
// The description is evaluated once, by whichever question comes first, and
// without a lock: one kernel is not asked from two threads at once. The
// integer argument is the caller's; the base only passes it on.
#pragma once

#include "DroskSmartPtr.h"
#include "ImaDataOrg.h"
#include "ImaOp.h"
#include "ImaOutputInfo.h"
#include "ImaRectBuffer.h"
#include "ImaTile.h"

class Ima2DImage;

class ImaImageOp : public ImaOp {
 public:
  ImaImageOp();
  ~ImaImageOp() override;

  // Evaluates the description on first call; the description's result.
  bool prepare(int n) override;
  // Fills the description; false (with a status code above 0) when the
  // kernel cannot produce output.
  virtual bool outputInfo(ImaOutputInfo &info, int n) = 0;
  // prepare(n), then a copy of the description; the description's result.
  virtual bool getOutputInfo(ImaOutputInfo &info, int n);
  // For a caller that supplies the output buffer: does it have the
  // described element type and band count? A null buffer only asks whether
  // the description is valid. A refusal is kept in the status, not raised.
  virtual bool checkOutputBuffer(const ImaRectBuffer *buffer, int n);
  // Computes the buffer's rectangle of the output; may raise.
  virtual void genRect(ImaRectBuffer &buffer, int n) = 0;
  // Computes the tile unless it is computed already, then marks it so.
  void getTile(ImaTile &tile, int n);
  // Kernels that produce only their whole output refuse every other tile
  // size, so the image built over them holds one tile of its own size.
  virtual bool acceptsDataOrg(const ImaDataOrg &org, int n);
  // True for kernels that compute the whole output in one run.
  virtual bool producesWholeImageOnly() const { return false; }
  // acceptsDataOrg of the buffer's organisation; false without one.
  virtual bool acceptsBuffer(const ImaRectBuffer &buffer, int n);
  // The whole output in a new buffer at (0, 0); raises the status when the
  // kernel cannot describe its output.
  virtual DroskSmartPtr<ImaRectBuffer> computeOutput();

 protected:
  // The description of a kernel whose output has its input image's size,
  // element type, bands and tile organisation; false with the status "The
  // op does not refer to any Ima2DImage" without an image.
  static bool fillOutputInfoFromImage(ImaOutputInfo &info, const Ima2DImage *image);

  ImaOutputInfo description;
  bool descriptionResult = false;
};
