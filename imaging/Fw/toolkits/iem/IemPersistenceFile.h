// A persistence file: the line <?xml version="1.0"?> and one element tree
// of the toolkit's XML dialect.
#pragma once

#include "IemDataFile.h"
#include "IemXMLNestedElement.h"

class IemPersistenceFile : public IemDataFile {
 public:
  using IemDataFile::IemDataFile;

  // Writes the first line and the element. Throws "I/O error": "Invalid
  // file access mode for writing." unless opened for writing; "Internal
  // persistence error: Dynamic cast failed." when the stream is no file
  // output stream (nothing is written then); "Internal persistence error:
  // Output Stream Bad." when the stream is not good.
  void write(const IemXMLNestedElement &element);
};
