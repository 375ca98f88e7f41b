// The JPEG kernel over the library's own file reading, or for an "http:"
// name over a window onto the network stream, whose internet handle the
// decoder reads. A kernel and the copies made while its input was open (one
// per decoding level) share the open input and a lock; each keeps its own
// decoder and position, and puts the position back before it decodes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "DroskMutex.h"
#include "DroskPlatform.h"
#include "DroskStream.h"
#include "ImaJpegFileSourceOp.h"

class ImaJpegStreamImageSourceOp : public ImaJpegFileSourceOp {
 public:
  struct SharedStream {
    // The file, or the window onto the network stream of an "http:" name.
    std::unique_ptr<drosk_platform::File> file;
    std::unique_ptr<DroskStream> network;
    DroskMutex lock;

    bool isOpen() const { return file != nullptr || network != nullptr; }
    // To a position from the start; false when the input refuses it.
    bool seek(std::int64_t position);
    // -1 when the input cannot tell.
    std::int64_t tell();
    // Why the last seek failed: the network stream's error text, or
    // `fileText` for a file.
    std::string seekFailure(const std::string &fileText) const;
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
  // Opens the name into the record: a file, or for an "http:" name a window
  // onto a network stream (the factory's error becomes the status when it
  // does not open). False, with the status set, when nothing opens.
  bool openInput(SharedStream &record);
  void startDecoder();
};
