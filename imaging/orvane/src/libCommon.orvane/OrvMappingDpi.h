// A capability's mapping file: its key and version and the key selector
// that picks one of the capability's parameter files for a scene. In the
// cache it is kept as its path alone; rebuilding reads the file again.
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "OrvDPI.h"
#include "OrvKeySelector.h"

// What tells one family of mapping files from another: the class that
// names the reader in its errors and its print, and whether the header's
// names are compared in any case or exactly.
struct OrvMappingDpiForm {
  const char *className;
  bool namesInAnyCase;
};

class OrvMappingDpi : public OrvDPI {
 public:
  // Reads the file; a failure becomes the object's status.
  explicit OrvMappingDpi(const std::string &path);
  // A new cache entry (no key, flag clear) with the source's file, selector
  // and status.
  OrvMappingDpi(const OrvMappingDpi &other);
  OrvMappingDpi &operator=(const OrvMappingDpi &) = delete;
  ~OrvMappingDpi() override;

  OrvErrorPtr readAscii(const std::string &path);
  // The key of the file's "key" line (empty without one).
  const std::string &declaredKey() const { return mappingKey; }

  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override;

  std::string path;
  // The mapping's own key (the base's key is the cache's).
  std::string mappingKey;
  std::string version;
  OrvKeySelector selector;

 protected:
  // A mapping file of another family: read under `form`'s names and rules.
  OrvMappingDpi(const std::string &path, const OrvMappingDpiForm &form);

 private:
  // The header lines and, after a "mapping" line, the selection text.
  OrvErrorPtr readText(std::istream &stream, const std::string &filePath);
  std::string functionOf(const char *operation) const;

  const OrvMappingDpiForm *form;
};
