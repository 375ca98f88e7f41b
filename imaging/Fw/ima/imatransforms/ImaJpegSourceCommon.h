// What a JPEG source is beyond being a file source: the "color_space"
// attribute, the set-up from its kernel, a kernel per decoding level, and
// the metadata a JPEG file answers (resolution, ICC profile, quantisation
// tables).
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "DroskMutex.h"
#include "DroskSmartPtr.h"
#include "ImaJpeg2DImageGetter.h"
#include "ImaJpegImageSourceOp.h"
#include "ImaSimpleAttribute.h"
#include "ImaTransform.h"
#include "PmtMetadata.h"

class ImaImageOutputCP;

class ImaJpegSourceCommon : public virtual ImaTransform, public ImaJpeg2DImageGetter {
 public:
  ImaJpegSourceCommon();
  // The cached density; no kernel and no image output.
  ImaJpegSourceCommon(const ImaJpegSourceCommon &other);
  ~ImaJpegSourceCommon() override;

  // The source output's image at that size; null before the set-up.
  Ima2DImage *get2DImage(std::int32_t width, std::int32_t height) override;
  virtual void createKernel() = 0;
  virtual DroskSmartPtr<ImaJpegImageSourceOp> cloneKernel() = 0;

  // The kernel of the id's size: the shared full-size one, or one of the
  // level's own. ImaError 3 "Unsupported resolution" for another size.
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;
  // The metadata keys of a JPEG file; the status error when the source is
  // not usable.
  ZnSmartPtr<PmtMetadata> getOwnMetadata(const ptstring<char> &key, std::int32_t option) override;
  // Whether the full-size kernel fills buffers of that organisation.
  bool acceptsOutputDataOrg(const ImaDataOrg &org);

  // Drops the kernels and what was read of the file.
  void forgetFile();
  // Closes the file of every kernel.
  void closeKernels();

  std::uint8_t densityUnit = 0;
  float xDensity = 0;
  float yDensity = 0;
  bool densityKnown = false;
  bool densityRead = false;
  DroskSmartPtr<ImaJpegImageSourceOp> kernel;
  ImaImageOutputCP *sourceOutput = nullptr;

 protected:
  // The common part of the set-up, after the file source's.
  void setupJpeg();
  // The items, in a new tree of the library's default definition; null
  // when there is nothing to answer.
  virtual ZnSmartPtr<PmtMetadata> storeQuantTable(const ptstring<char> &key, const std::uint16_t table[64]);
  virtual ZnSmartPtr<PmtMetadata> storeDensity(const ptstring<char> &key);
  virtual ZnSmartPtr<PmtMetadata> storeIccProfile(const ptstring<char> &key, const unsigned char *bytes,
                                                  std::uint32_t length);

  // Owned by the attribute map.
  ImaSimpleAttribute<std::string> *colorSpaceName = nullptr;
  // The name the kernels decode to: a decoder that has begun keeps its
  // output, so another name needs new kernels.
  std::string kernelColorSpaceName;
  // The source's own metadata, in the library's default definition; the
  // items answered live in it.
  ZnSmartPtr<PmtMetadata> metadataTree;

 private:
  // The reduced levels' kernels, made on first use and kept, so that the
  // strips of one level decode in one pass.
  std::map<std::int32_t, DroskSmartPtr<ImaJpegImageSourceOp>> levelKernels;
  DroskMutex levelLock;
};
