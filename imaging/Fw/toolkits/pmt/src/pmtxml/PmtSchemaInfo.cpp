/*
 * Parses the whole file on construction, then hands out one binding per call. The head owns the
 * list while the cursor only points into it and moves forward, so each binding is given out once.
 */
#include "PmtSchemaInfo.h"

#include "PmtSchemaInfoParserSAX2Handler.h"
#include "pmtParseXml.h"

PmtSchemaInfo::PmtSchemaInfo(const char *path) {
  PmtSchemaInfoParserSAX2Handler handler;
  pmtParseXml(handler, ptstring<char>(path != nullptr ? path : ""));
  mHead = handler.takeBindings();
  mCursor = mHead.get();
}

bool PmtSchemaInfo::nextBinding(ptstring<char> &definitionFile, ptstring<char> &rootElementName,
                                ptstring<char> &translationTable) {
  if (mCursor == nullptr) return false;
  definitionFile = mCursor->definitionFile;
  rootElementName = mCursor->rootElementName;
  translationTable = mCursor->translationTable;
  mCursor = mCursor->next.get();
  return true;
}
