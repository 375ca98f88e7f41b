#include "PmtXMLInstanceReader.h"

#include "DroskMutexLock.h"
#include "PmtXMLInstanceSAX2Handler.h"
#include "pmtCreateMetadataTree.h"
#include "pmtParseXml.h"
#include "pmtToolkitLock.h"

PmtXMLInstanceReader::PmtXMLInstanceReader(std::istream &input)
    : mInput(&input), mRoot(pmtCreateMetadataTree(ptstring<char>())) {}

bool PmtXMLInstanceReader::parse() {
  DroskMutexLock hold(&pmtToolkitLock());
  PmtXMLInstanceSAX2Handler handler(mRoot);
  if (mFromFile) pmtParseXml(handler, mPath);
  else pmtParseXml(handler, *mInput);
  return handler.mOk && handler.sawRoot();
}
