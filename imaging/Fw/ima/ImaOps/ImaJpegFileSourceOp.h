// A JPEG kernel that reads a file: its name (kept open for as long as the
// kernel lives; the keep-open flag is not used) and how it opens and
// closes the file, which each kind of kernel does its own way.
#pragma once

#include <string>

#include "ImaFile.h"
#include "ImaJpegImageSourceOpImpl.h"

class ImaJpegFileSourceOp : public ImaJpegImageSourceOpImpl, public ImaFile {
 public:
  // An empty name leaves the kernel unusable with ImaError 130 "the
  // filename is an empty string".
  explicit ImaJpegFileSourceOp(const std::u16string &name);
  ImaJpegFileSourceOp(const ImaJpegFileSourceOp &other);
  ~ImaJpegFileSourceOp() override;

 protected:
  // The name as messages show it.
  std::string quotedName() const;
  // After a failed decoding step the decoder starts again from the top at
  // the next request.
  void forgetRows();
};
