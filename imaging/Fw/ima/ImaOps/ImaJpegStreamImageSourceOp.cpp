#include "ImaJpegStreamImageSourceOp.h"

#include "DroskMutexLock.h"
#include "ImaError.h"
#include "imaFileOpen.h"
#include "systemErrorText.h"

namespace ima_jpeg_stream_image_source_op {

const char *const kImaJpegStreamImageSourceOpFile = "ImaJpegStreamImageSourceOp";

}  // namespace ima_jpeg_stream_image_source_op

using ima_jpeg_stream_image_source_op::kImaJpegStreamImageSourceOpFile;

ImaJpegStreamImageSourceOp::ImaJpegStreamImageSourceOp(const std::u16string &name_, bool)
    : ImaJpegFileSourceOp(name_) {
  if (!name_.empty()) openDecoder();
}

ImaJpegStreamImageSourceOp::ImaJpegStreamImageSourceOp(const ImaJpegStreamImageSourceOp &other)
    : ImaJpegFileSourceOp(other), shared(other.shared) {
  if (shared == nullptr || !other.ok) {
    if (!name.empty()) openDecoder();
    return;
  }
  DroskMutexLock hold(&shared->lock);
  if (shared->file == nullptr) {
    shared->file = imaFileOpen(name, std::string(), "rb");
    if (shared->file == nullptr) {
      setStatus(
          ImaError(130, "Could not open the Jpeg file" + quotedName(), kImaJpegStreamImageSourceOpFile, __LINE__));
      return;
    }
  }
  isOpen = true;
  ok = true;
  if (!shared->file->seek(0, 0)) {
    setStatus(
        ImaError(130, "Could not seek in the Jpeg file" + quotedName(), kImaJpegStreamImageSourceOpFile, __LINE__));
    return;
  }
  startDecoder();
}

ImaJpegStreamImageSourceOp::~ImaJpegStreamImageSourceOp() { close(); }

bool ImaJpegStreamImageSourceOp::open() {
  if (shared != nullptr && shared->file != nullptr) {
    DroskMutexLock hold(&shared->lock);
    savedPosition = 0;
    isOpen = ok = shared->file->seek(0, 0);
    return ok;
  }
  if (isNetworkName(name)) {
    setStatus(ImaError(130, "Jpeg files are not read from the network" + quotedName(), kImaJpegStreamImageSourceOpFile,
                       __LINE__));
    return false;
  }
  std::unique_ptr<drosk_platform::File> file = imaFileOpen(name, std::string(), "rb");
  if (file == nullptr) {
    setStatus(ImaError(130,
                       "Could not open the Jpeg file" + quotedName() +
                           "\nSystem error code = " + std::to_string(drosk_platform::lastErrorCode()) +
                           "\nSystem error string = " + systemErrorText(),
                       kImaJpegStreamImageSourceOpFile, __LINE__));
    return false;
  }
  shared = std::make_shared<SharedStream>();
  shared->file = std::move(file);
  savedPosition = 0;
  isOpen = ok = true;
  return true;
}

void ImaJpegStreamImageSourceOp::close() {
  if (decoder != nullptr && started) decoder->stopDecompress();
  decoder.reset();
  started = false;
  headerRead = false;
  nextRow = 0;
  if (isOpen && shared != nullptr) {
    DroskMutexLock hold(&shared->lock);
    if (shared.use_count() == 1) shared->file.reset();
  }
  isOpen = false;
  shared.reset();
}

void ImaJpegStreamImageSourceOp::startDecoder() {
  decoder.reset(new JpegDecompress(JpegImplStandard));
  started = false;
  nextRow = 0;
  if (decoder->setFileInput(static_cast<std::FILE *>(shared->file->handle())) != JpegOk) {
    setStatus(ImaError(130, "Error Reading Jpeg Header, Jpeg Status = 1", kImaJpegStreamImageSourceOpFile, __LINE__));
    return;
  }
  if (!readHeader()) return;
  savedPosition = shared->file->tell();
  ok = true;
}

bool ImaJpegStreamImageSourceOp::openDecoder() {
  if (!open()) return false;
  DroskMutexLock hold(&shared->lock);
  startDecoder();
  return ok;
}

bool ImaJpegStreamImageSourceOp::rewindInput() {
  if (shared == nullptr || shared->file == nullptr || !shared->file->seek(0, 0))
    throw ImaError(130, "Could not seek to the start of the Jpeg file" + quotedName(), kImaJpegStreamImageSourceOpFile,
                   __LINE__);
  return true;
}

void ImaJpegStreamImageSourceOp::genRect(ImaRectBuffer &buffer, int n) {
  if (!isOpen || decoder == nullptr) {
    openDecoder();
    if (!ok) throw DroskError(status);
  }
  // Held by value: a close on another thread cannot take it away.
  const std::shared_ptr<SharedStream> stream = shared;
  DroskMutexLock hold(&stream->lock);
  if (!stream->file->seek(savedPosition, 0))
    throw ImaError(130, "Could not seek in the Jpeg file" + quotedName(), kImaJpegStreamImageSourceOpFile, __LINE__);
  try {
    ImaJpegImageSourceOpImpl::genRect(buffer, n);
  } catch (...) {
    forgetRows();
    throw;
  }
  savedPosition = stream->file->tell();
}
