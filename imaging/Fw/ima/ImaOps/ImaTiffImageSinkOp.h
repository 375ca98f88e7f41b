// The file work of the TIFF sink: one main directory of chunky strips,
// written through the library's TIFF toolkit as the render finishes them,
// in any order, one at a time. The directories go to the file when it is
// closed, after all image data.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DroskMutex.h"
#include "ImaColorSpace.h"
#include "ImaFile.h"
#include "ImaImageSinkOp.h"
#include "TiffDirectory.h"
#include "TiffImageFile.h"

class ImaTiffImageSinkOp : public ImaFile, public ImaImageSinkOp {
 public:
  ImaTiffImageSinkOp(const std::u16string &name, bool memMapped);
  // Closes an open file; its errors are swallowed.
  ~ImaTiffImageSinkOp() override;

  // Flushes the image data of a directory being written.
  void setInputImage(Ima2DImage *image);
  void setColorSpace(const ConstDroskSmartPtr<ImaColorSpace> &space) { colorSpace = space; }
  ConstDroskSmartPtr<ImaColorSpace> getColorSpace() const { return colorSpace; }

  // The validity check, once per input image.
  bool prepare(int n) override;
  // Replaces an existing file of the name.
  bool open() override;
  // Writes the directories; the status error (a copy) on failure.
  void close() override;
  // The main directory and its tags; false with the status set.
  bool writeHeader(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
  // Kept as a copy in the directory; error 3 without one.
  template <class T>
  void writeTag(std::uint32_t tag, std::uint16_t type, std::uint32_t count, const T &value);
  // A unit code other than 2 or 3 is written as 1.
  void setResolution(float x, float y, std::uint16_t unit);
  void outputRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
  void writeImage(const ImaRect &rect) override;
  // Records the status; never throws.
  void setError(std::uint32_t code, const std::string &message, const char *file, std::int32_t line,
                bool withSystemText);

  // The file being written; null while closed.
  TiffImageFile *fileObject() const { return file.get(); }

  std::int32_t stripWidth = 0;
  std::int32_t rowsPerStrip = 0;
  ImaRect headerRect;
  std::uint32_t byteCount = 0;

 private:
  void writeSampleTags(std::uint16_t bands, const ImaDataType &type);
  void writeRangeTags(std::uint16_t bands, const ImaDataType &type);
  [[noreturn]] void throwStatus() const;
  // Records the failure of a toolkit step as error 130 with the step's name.
  void recordFailure(const char *step, std::int32_t line);

  ConstDroskSmartPtr<ImaColorSpace> colorSpace;
  std::unique_ptr<TiffImageFile> file;
  TiffDirectory *directory = nullptr;
  bool headerWritten = false;
  bool memMapped;
  DroskMutex lock;
  bool valid = false;
  bool validated = false;
};
