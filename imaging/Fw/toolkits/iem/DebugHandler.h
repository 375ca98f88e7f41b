// The interface through which analyses and image operations dump their
// intermediate planes, images, histograms and arrays for inspection. No
// write throws: each returns a status, null when it succeeded or when
// writing is switched off.
#pragma once

#include <cstdint>
#include <string>

#include "DroskErrorRef.h"
#include "IemHistogram.h"
#include "IemImage.h"
#include "IemPlane.h"

class DebugHandler {
 public:
  DebugHandler() = default;
  DebugHandler(const DebugHandler &) = default;
  DebugHandler &operator=(const DebugHandler &) = default;
  virtual ~DebugHandler();

  virtual DebugHandler *clone() const = 0;
  virtual std::string getPrefix() const = 0;
  virtual void setPrefix(const std::string &prefix) = 0;
  virtual std::string getDirectory() const = 0;
  virtual void setDirectory(const std::string &directory) = 0;
  virtual std::int32_t getLevel() const = 0;
  virtual void setLevel(std::int32_t level) = 0;
  // `count` values, each in a field of `width` characters, `perLine` to a
  // line; a null name stands for the handler's default.
  virtual DroskErrorRef writeTArray(std::int32_t count, const double *values, std::int32_t width,
                                    std::int32_t perLine, const char *name) = 0;
  virtual DroskErrorRef writeTArray(std::int32_t count, const float *values, std::int32_t width,
                                    std::int32_t perLine, const char *name) = 0;
  virtual DroskErrorRef writeTArray(std::int32_t count, const std::int32_t *values, std::int32_t width,
                                    std::int32_t perLine, const char *name) = 0;
  virtual DroskErrorRef writeTArray(std::int32_t count, const short *values, std::int32_t width,
                                    std::int32_t perLine, const char *name) = 0;
  virtual DroskErrorRef writeTArray(std::int32_t count, const unsigned char *values, std::int32_t width,
                                    std::int32_t perLine, const char *name) = 0;
  virtual DroskErrorRef writeHistogram(const IemHistogram &histogram, const char *name) = 0;
  virtual DroskErrorRef writeImage(const IemImage &image, const char *name) = 0;
  // `planes` planes of rows x cols, each whole, one after another.
  virtual DroskErrorRef writeTPlanarBuffer(std::int32_t planes, std::int32_t rows, std::int32_t cols,
                                           const short *buffer, const char *name) = 0;
  virtual DroskErrorRef writeTPlanarBuffer(std::int32_t planes, std::int32_t rows, std::int32_t cols,
                                           const unsigned char *buffer, const char *name) = 0;
  virtual DroskErrorRef writePlane(const IemPlane &plane, const char *name) = 0;
};
