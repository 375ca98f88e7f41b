// The bytes of a borrowed input stream, as the XML parser pulls them.
#pragma once

#include <istream>

#include "PmtXmlPlatform.h"

#include <xercesc/util/BinInputStream.hpp>

class PmtBinInputStream : private PmtXmlPlatform, public xercesc::BinInputStream {
 public:
  explicit PmtBinInputStream(std::istream *input) : mInput(input) {}

  // The stream's read position, as a byte count from its start.
  XMLFilePos curPos() const override;
  // Up to `maxToRead` bytes; fewer at the end, then 0.
  XMLSize_t readBytes(XMLByte *toFill, XMLSize_t maxToRead) override;
  const XMLCh *getContentType() const override { return nullptr; }

 private:
  std::istream *mInput;
};
