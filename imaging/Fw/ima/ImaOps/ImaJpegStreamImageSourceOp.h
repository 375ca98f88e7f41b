// The JPEG kernel over the stream the library's stream factory makes of the
// name (a file for a bare path or a "file:" name, the network stream for an
// "http:" name), through a window onto it; the decoder reads the stream's
// own file or internet handle. A kernel and the copies made while its input
// was open (one per decoding level) share the open input and a lock; each
// keeps its own decoder and position, and puts the position back before it
// decodes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "DroskMutex.h"
#include "DroskStream.h"
#include "ImaJpegFileSourceOp.h"

class ImaJpegStreamImageSourceOp : public ImaJpegFileSourceOp {
 public:
  struct SharedStream {
    // The window onto the file or network stream.
    std::unique_ptr<DroskStream> stream;
    DroskMutex lock;

    bool isOpen() const { return stream != nullptr; }
    // To a position from the start; false when the input refuses it.
    bool seek(std::int64_t position);
    // -1 when the input cannot tell.
    std::int64_t tell();
    // Why the last seek failed: the stream's error text.
    std::string seekFailure() const;
  };

  // Opens the file and reads the header when the name is not empty.
  ImaJpegStreamImageSourceOp(const std::u16string &name, bool keepOpen);
  // Shares the file; a decoder of its own, read up to the header.
  ImaJpegStreamImageSourceOp(const ImaJpegStreamImageSourceOp &other);
  ~ImaJpegStreamImageSourceOp() override;

  // Opens the input, or goes back to its start when it is open.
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
  // Opens the name into the record through the stream factory; when it does
  // not open, the factory's error becomes the status and the result is
  // false.
  bool openInput(SharedStream &record);
  void startDecoder();
};
