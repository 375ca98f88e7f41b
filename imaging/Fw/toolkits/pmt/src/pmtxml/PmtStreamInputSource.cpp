#include "PmtStreamInputSource.h"

#include "PmtBinInputStream.h"

xercesc::BinInputStream *PmtStreamInputSource::makeStream() const {
  if (mInput == nullptr || !mInput->good()) return nullptr;
  return new PmtBinInputStream(mInput);
}
