/*
 * Opens the named file through ImaFile for the kernels that decode from a file, and holds the
 * empty-name check and the failure reset they share.
 */
#include "ImaJpegFileSourceOp.h"

#include "ImaError.h"

ImaJpegFileSourceOp::ImaJpegFileSourceOp(const std::u16string &name_) : ImaFile(name_, true, "rb") {
  if (name_.empty()) setStatus(ImaError(130, "the filename is an empty string", "ImaJpegFileSourceOp", __LINE__));
}

ImaJpegFileSourceOp::ImaJpegFileSourceOp(const ImaJpegFileSourceOp &other)
    : ImaJpegImageSourceOpImpl(other), ImaFile(other.name, true, "rb") {}

ImaJpegFileSourceOp::~ImaJpegFileSourceOp() = default;

std::string ImaJpegFileSourceOp::quotedName() const { return "\nImage file,\"" + getNarrowName() + "\"."; }

// With nextRow at 0 the next genRect goes straight to startDecoding; restart and its rewind are
// not reached.
void ImaJpegFileSourceOp::forgetRows() {
  if (decoder != nullptr) decoder->resetDecompress();
  started = false;
  headerRead = false;
  nextRow = 0;
  savedPosition = 0;
}
