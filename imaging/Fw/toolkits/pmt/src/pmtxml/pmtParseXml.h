// Runs one of the toolkit's SAX handlers over an XML document: a file by
// path, a borrowed byte stream, or a text in memory (its terminating NUL
// included, under the identifier "PmtTranslationTableMemoryBufferID").
//
// The parser is set up on purpose, since documents may come from outside:
// namespaces on (an attribute of the schema instance namespace reaches the
// handler as "xsi:" and its local name), no validation, no DTD at all (a
// document type declaration is refused, so no entity can be declared or
// expanded), no external entity and no network. A file is read whole
// through the library's own file layer (at most 32 MiB) and parsed from
// memory under its path, so the parser never opens anything itself. A
// document that is not well-formed, or a file that cannot be opened or
// read, raises PmtError with the parser's message and position; the
// library is initialised once per process.
#pragma once

#include <istream>

#include "PmtSAX2DefaultHandler.h"
#include "ptstring.h"

void pmtParseXml(PmtSAX2DefaultHandler &handler, const ptstring<char> &path);
void pmtParseXml(PmtSAX2DefaultHandler &handler, std::istream &input);
void pmtParseXmlText(PmtSAX2DefaultHandler &handler, const ptstring<char> &text);
