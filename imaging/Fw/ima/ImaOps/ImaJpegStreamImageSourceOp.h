// The JPEG kernel over the library's own file reading. A kernel and the
// copies made while its file was open (one per decoding level) share the
// open file and a lock; each keeps its own decoder and file position, and
// puts the position back before it decodes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "DroskMutex.h"
#include "DroskPlatform.h"
#include "ImaJpegFileSourceOp.h"

class ImaJpegStreamImageSourceOp : public ImaJpegFileSourceOp {
 public:
  struct SharedStream {
    std::unique_ptr<drosk_platform::File> file;
    DroskMutex lock;
  };

  // Opens the file and reads the header when the name is not empty.
  ImaJpegStreamImageSourceOp(const std::u16string &name, bool keepOpen);
  // Shares the file; a decoder of its own, read up to the header.
  ImaJpegStreamImageSourceOp(const ImaJpegStreamImageSourceOp &other);
  ~ImaJpegStreamImageSourceOp() override;

  // Opens the file, or goes back to its start when it is open. Names that
  // begin "http:" are refused: image files are never read from the network.
  bool open() override;
  // Closes the file when no copy shares it; drops the decoder either way.
  void close() override;
  bool openDecoder() override;
  bool rewindInput() override;
  // Under the shared lock, at the kernel's own position; the kernel's
  // status error (a DroskError) when the file does not open.
  void genRect(ImaRectBuffer &buffer, int n) override;

  std::shared_ptr<SharedStream> shared;

 private:
  void startDecoder();
};
