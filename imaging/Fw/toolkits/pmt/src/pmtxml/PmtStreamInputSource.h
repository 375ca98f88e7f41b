// An XML input source over an already opened byte stream: the stream is
// borrowed, never closed or repositioned. A stream that is not good at the
// start gives no byte stream.
#pragma once

#include <istream>

#include "PmtXmlPlatform.h"

#include <xercesc/sax/InputSource.hpp>

class PmtStreamInputSource : private PmtXmlPlatform, public xercesc::InputSource {
 public:
  explicit PmtStreamInputSource(std::istream *input) : mInput(input) {}

  // A new byte stream that the parser adopts, or null.
  xercesc::BinInputStream *makeStream() const override;

 private:
  std::istream *mInput;
};
