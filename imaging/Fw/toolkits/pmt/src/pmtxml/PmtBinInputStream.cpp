/*
 * Feeds the XML parser from a borrowed istream; a stream that is not good reads as ended, and an
 * unknown position is reported as 0.
 */
#include "PmtBinInputStream.h"

XMLFilePos PmtBinInputStream::curPos() const {
  const std::streampos position = mInput->tellg();
  return position < 0 ? 0 : static_cast<XMLFilePos>(position);
}

XMLSize_t PmtBinInputStream::readBytes(XMLByte *toFill, XMLSize_t maxToRead) {
  if (!mInput->good()) return 0;
  mInput->read(reinterpret_cast<char *>(toFill), static_cast<std::streamsize>(maxToRead));
  return static_cast<XMLSize_t>(mInput->gcount());
}
