/*
 * Decodes a JPEG from a stream that copies of a kernel share, while the decoder and the saved
 * place in the stream belong to one kernel. SharedStream holds the stream and the lock that guards
 * it. genRect takes the lock, seeks to savedPosition, decodes and stores the new position, so that
 * kernels can take turns on one stream. openDecoder opens or rewinds the stream and reads the
 * header; close gives up the kernel's share.
 */
#include "ImaJpegStreamImageSourceOp.h"

#include "DroskFileStream.h"
#include "DroskMutexLock.h"
#include "DroskStreamFactory.h"
#include "DroskWinInetStream.h"
#include "ImaError.h"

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
  // A closed record is reopened in place, so its other holders get the stream too. Further down
  // startDecoder is called directly, because openDecoder would take the lock already held here.
  if (!shared->isOpen() && !openInput(*shared)) return;
  isOpen = true;
  ok = true;
  if (!shared->seek(0)) {
    setStatus(ImaError(130, shared->seekFailure(), kImaJpegStreamImageSourceOpFile, __LINE__));
    return;
  }
  startDecoder();
}

ImaJpegStreamImageSourceOp::~ImaJpegStreamImageSourceOp() { close(); }

// The decoder reads the stream's handle itself, so positions are those of
// the stream under the window (the window, which starts at 0, keeps a
// position of its own that the handle never sees).
bool ImaJpegStreamImageSourceOp::SharedStream::seek(std::int64_t position) {
  return stream->physicalStream()->setPosition(position) == 0;
}

std::int64_t ImaJpegStreamImageSourceOp::SharedStream::tell() {
  std::int64_t position = -1;
  return stream->physicalStream()->tell(&position) == 0 ? position : -1;
}

std::string ImaJpegStreamImageSourceOp::SharedStream::seekFailure() const {
  return stream->physicalStream()->error().getMessage();
}

bool ImaJpegStreamImageSourceOp::openInput(SharedStream &record) {
  DroskStreamFactory factory;
  record.stream.reset(factory.create(name, "rb", true));
  if (record.stream == nullptr) setStatus(factory.getError());
  return record.stream != nullptr;
}

bool ImaJpegStreamImageSourceOp::open() {
  if (shared != nullptr && shared->isOpen()) {
    DroskMutexLock hold(&shared->lock);
    savedPosition = 0;
    isOpen = ok = shared->seek(0);
    return ok;
  }
  const std::shared_ptr<SharedStream> record = std::make_shared<SharedStream>();
  // The record is built aside and becomes shared once its stream has opened, so a failure leaves
  // shared as it was.
  if (!openInput(*record)) return false;
  shared = record;
  savedPosition = 0;
  isOpen = ok = true;
  return true;
}

void ImaJpegStreamImageSourceOp::close() {
  // The decoder goes first, since it reads through the stream's handle.
  if (decoder != nullptr && started) decoder->stopDecompress();
  decoder.reset();
  started = false;
  headerRead = false;
  nextRow = 0;
  if (isOpen && shared != nullptr) {
    DroskMutexLock hold(&shared->lock);
    // The last holder closes the stream. The inner block ends before shared.reset(), because the
    // lock lives in the record that the reset may destroy.
    if (shared.use_count() == 1) shared->stream.reset();
  }
  isOpen = false;
  shared.reset();
}

// Expects the lock to be held and the stream to stand at its start.
void ImaJpegStreamImageSourceOp::startDecoder() {
  decoder.reset(new JpegDecompress(JpegImplStandard));
  started = false;
  nextRow = 0;
  // The factory makes a file stream or, for an "http:" name, a network
  // stream; "rb" opens no other kind.
  DroskStream *physical = shared->stream->physicalStream();
  JpegStatus input = JpegBadCall;
  if (const auto *network = dynamic_cast<DroskWinInetStream *>(physical))
    input = decoder->setFileInput(reinterpret_cast<void *>(static_cast<std::uintptr_t>(network->internetHandle())));
  else if (const auto *file = dynamic_cast<DroskFileStream *>(physical))
    input = decoder->setFileInput(static_cast<std::FILE *>(file->fileHandle()));
  if (input != JpegOk) {
    setStatus(ImaError(130, "Error Reading Jpeg Header, Jpeg Status = 1", kImaJpegStreamImageSourceOpFile, __LINE__));
    return;
  }
  if (!readHeader()) return;
  // Reading the header has moved the stream, and the first genRect must go on from this place.
  savedPosition = shared->tell();
  ok = true;
}

bool ImaJpegStreamImageSourceOp::openDecoder() {
  if (!open()) return false;
  // open may take the lock itself, and shared may be null before it, so the lock is taken after
  // that call.
  DroskMutexLock hold(&shared->lock);
  startDecoder();
  return ok;
}

// Takes no lock: restart calls this inside genRect, which holds it.
bool ImaJpegStreamImageSourceOp::rewindInput() {
  if (shared == nullptr || !shared->isOpen())
    throw ImaError(130, "Could not seek to the start of the Jpeg file" + quotedName(), kImaJpegStreamImageSourceOpFile,
                   __LINE__);
  if (!shared->seek(0)) throw ImaError(130, shared->seekFailure(), kImaJpegStreamImageSourceOpFile, __LINE__);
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
  // Another kernel may have moved the stream since this one's last request.
  if (!stream->seek(savedPosition)) throw ImaError(130, stream->seekFailure(), kImaJpegStreamImageSourceOpFile, __LINE__);
  try {
    ImaJpegImageSourceOpImpl::genRect(buffer, n);
  } catch (...) {
    // This also sets savedPosition to 0, so the next request reads from the stream's start.
    forgetRows();
    throw;
  }
  savedPosition = stream->tell();
}
