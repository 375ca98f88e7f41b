// The JPEG kernel of the "Intel" codec setting: the decoder opens the file
// itself, by its narrow name, and each kernel serialises its requests on a
// lock of its own.
#pragma once

#include <string>

#include "DroskMutex.h"
#include "ImaJpegFileSourceOp.h"

class ImaJpegIJLImageSourceOp : public ImaJpegFileSourceOp {
 public:
  // Reads the header when the name is not empty.
  ImaJpegIJLImageSourceOp(const std::u16string &name, bool keepOpen);
  // A lock of its own; reads the header again when the other was usable.
  ImaJpegIJLImageSourceOp(const ImaJpegIJLImageSourceOp &other);
  ~ImaJpegIJLImageSourceOp() override;

  bool open() override;
  void close() override;
  bool openDecoder() override;
  // The decoder opens the file again, at its start.
  bool rewindInput() override;
  void genRect(ImaRectBuffer &buffer, int n) override;

 private:
  // The decoder's input by name; its status.
  JpegStatus setInput();

  DroskMutex lock;
};
