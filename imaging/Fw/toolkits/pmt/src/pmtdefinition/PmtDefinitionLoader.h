// Loads a metadata definition from the built-in table, a stream or a file
// (with the files it imports) into the empty key's dictionaries. XML
// sources are read only where the library has its XML parser (host
// builds); elsewhere they answer false.
#pragma once

#include <cstdint>
#include <istream>

#include "PmtSchemaSAX2Handler.h"
#include "PmtTypes.h"

class PmtDefinitionLoader {
 public:
  // The built-in table.
  PmtDefinitionLoader();
  // A definition file.
  explicit PmtDefinitionLoader(const ptstring<char> &path);

  // A non-empty name replaces rootElementName (the built-in table ignores
  // it); false for an unknown source kind.
  bool load(const ptstring<char> &rootElementName);
  bool loadBuiltin();
  bool loadFromStream(std::istream &input);
  // Imports are read after the file, the last queued first, each location
  // once and only inside the definition file's folder.
  bool loadFromFile(const ptstring<char> &path, PmtSchemaSAX2Handler *handler);

  PmtValueTexts pendingLocations;
  std::istream *stream = nullptr;
  std::int16_t sourceKind;
  ptstring<char> path;
  ptstring<char> rootElementName;
};
