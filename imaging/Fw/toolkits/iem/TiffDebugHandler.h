// The debug handler that writes into one directory under a common name
// prefix: arrays as text files, histograms as persistence files, planes
// and images as TIFF files. At level 0 or below nothing is written.
//
// Failures come back as statuses of the writer's name
// ("TiffDebugHandler::writeImage", ...), code -1 and a message. Planes and
// images become TIFF files through the render graph: a memory source over
// the planes, one after another, feeding a TIFF sink, one band per plane.
#pragma once

#include <cstdint>
#include <string>

#include "DebugHandler.h"

class TiffDebugHandler : public DebugHandler {
 public:
  TiffDebugHandler() = default;
  TiffDebugHandler(const TiffDebugHandler &) = default;
  TiffDebugHandler &operator=(const TiffDebugHandler &) = default;
  ~TiffDebugHandler() override;

  DebugHandler *clone() const override { return new TiffDebugHandler(*this); }
  std::string getPrefix() const override { return prefix; }
  void setPrefix(const std::string &prefix_) override { prefix = prefix_; }
  std::string getDirectory() const override { return directory; }
  // A text ending in neither separator gets the platform's ("\" in the
  // Windows build, "/" elsewhere); an empty text leaves it empty.
  void setDirectory(const std::string &directory_) override;
  std::int32_t getLevel() const override { return level; }
  void setLevel(std::int32_t level_) override { level = level_; }

  // Without values (and a positive count) the status is "values == NULL.".
  DroskErrorRef writeTArray(std::int32_t count, const double *values, std::int32_t width, std::int32_t perLine,
                            const char *name) override;
  DroskErrorRef writeTArray(std::int32_t count, const float *values, std::int32_t width, std::int32_t perLine,
                            const char *name) override;
  DroskErrorRef writeTArray(std::int32_t count, const std::int32_t *values, std::int32_t width, std::int32_t perLine,
                            const char *name) override;
  DroskErrorRef writeTArray(std::int32_t count, const short *values, std::int32_t width, std::int32_t perLine,
                            const char *name) override;
  // Each byte as the character of its code.
  DroskErrorRef writeTArray(std::int32_t count, const unsigned char *values, std::int32_t width,
                            std::int32_t perLine, const char *name) override;
  // "<name>.hist", a persistence file.
  DroskErrorRef writeHistogram(const IemHistogram &histogram, const char *name) override;
  // Short and byte images, their planes in order in one buffer (the
  // image's own when its planes lie one after another in memory).
  DroskErrorRef writeImage(const IemImage &image, const char *name) override;
  DroskErrorRef writeTPlanarBuffer(std::int32_t planes, std::int32_t rows, std::int32_t cols, const short *buffer,
                                   const char *name) override;
  DroskErrorRef writeTPlanarBuffer(std::int32_t planes, std::int32_t rows, std::int32_t cols,
                                   const unsigned char *buffer, const char *name) override;
  DroskErrorRef writePlane(const IemPlane &plane, const char *name) override;

  // The directory, "<prefix>-" when there is a prefix, the name (or
  // "DebugHandler" without one) and the extension when given.
  virtual std::string makeFileName(const char *name, const char *extension) const;

 private:
  template <class T>
  DroskErrorRef writeArray(std::int32_t count, const T *values, std::int32_t width, std::int32_t perLine,
                           const char *name);
  template <class T>
  DroskErrorRef writeBuffer(std::int32_t planes, std::int32_t rows, std::int32_t cols, const T *buffer,
                            const char *name);
  template <class T>
  DroskErrorRef writeImagePlanes(const IemImage &image, const char *name);

  std::string directory;
  std::string prefix;
  std::int32_t level = 0;
};
