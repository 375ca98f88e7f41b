/*
 * Decodes a JPEG file that the codec opens by path. openDecoder makes a decoder, hands it the path
 * through setInput and reads the header; genRect then runs the shared decoding under the kernel's
 * lock. When rows have to be read from the top again, the path is given anew instead of seeking.
 */
#include "ImaJpegIJLImageSourceOp.h"

#include <vector>

#include "DroskMutexLock.h"
#include "ImaError.h"
#include "imaFileOpen.h"

namespace ima_jpeg_ijl_image_source_op {

const char *const kImaJpegIJLImageSourceOpFile = "ImaJpegIJLImageSourceOp";

}  // namespace ima_jpeg_ijl_image_source_op

using ima_jpeg_ijl_image_source_op::kImaJpegIJLImageSourceOpFile;

ImaJpegIJLImageSourceOp::ImaJpegIJLImageSourceOp(const std::u16string &name_, bool) : ImaJpegFileSourceOp(name_) {
  if (!name_.empty()) openDecoder();
}

// The base copy brings over ok and status but no decoder, so a usable source leads to a fresh
// decoder here, while an unusable one just leaves its error.
ImaJpegIJLImageSourceOp::ImaJpegIJLImageSourceOp(const ImaJpegIJLImageSourceOp &other) : ImaJpegFileSourceOp(other) {
  if (ok) openDecoder();
}

ImaJpegIJLImageSourceOp::~ImaJpegIJLImageSourceOp() = default;

bool ImaJpegIJLImageSourceOp::open() {
  isOpen = ok = true;
  return true;
}

void ImaJpegIJLImageSourceOp::close() { isOpen = false; }

// A network name gives JpegBadCall, which openDecoder reports as ImaError 130.
JpegStatus ImaJpegIJLImageSourceOp::setInput() {
  if (isNetworkName(name)) return JpegBadCall;
  // The codec opens the file by name, in the system's own separators.
  const std::string narrow = drosk_platform::systemPath(getNarrowName());
  // A writable copy of the path; the range leaves out the terminator, so it is added by hand.
  std::vector<char> path(narrow.begin(), narrow.end());
  path.push_back('\0');
  return decoder->setFileInput(path.data());
}

bool ImaJpegIJLImageSourceOp::openDecoder() {
  open();
  decoder.reset(new JpegDecompress(JpegImplIntel));
  started = false;
  nextRow = 0;
  const JpegStatus input = setInput();
  if (input != JpegOk) {
    setStatus(ImaError(130, "Error Reading Jpeg Header, Jpeg Status = " + std::to_string(input),
                       kImaJpegIJLImageSourceOpFile, __LINE__));
    return false;
  }
  return readHeader();
}

bool ImaJpegIJLImageSourceOp::rewindInput() {
  if (setInput() != JpegOk)
    throw ImaError(130, "Could not open the Jpeg file again" + quotedName(), kImaJpegIJLImageSourceOpFile, __LINE__);
  return true;
}

void ImaJpegIJLImageSourceOp::genRect(ImaRectBuffer &buffer, int n) {
  DroskMutexLock hold(&lock);
  if (decoder == nullptr && !openDecoder()) throw DroskError(status);
  try {
    ImaJpegImageSourceOpImpl::genRect(buffer, n);
  } catch (...) {
    forgetRows();
    // The decoder reads the file from its start again.
    setInput();
    throw;
  }
}
