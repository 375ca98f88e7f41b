// Reads and writes the metadata of TIFF files through the TIFF toolkit: the
// accessor of kind "TIFF" (id 3), using the TIFF entries of the
// translation table. Locations name directories ("IFD_MAIN", "IFD_EXIF",
// ...), stored type names TIFF field types.
//
// Over a file its caller opened the accessor never closes it; a file that
// `open` opened is closed (and written out, when opened for writing) by
// `close` or the destructor.
#pragma once

#include <cstdint>

#include "DirPath.h"
#include "PmtAccessor.h"
#include "PmtTranslationEntry.h"

class TiffImageFile;
class TiffTagEntry;
class PmtStoredValues;

class PmtTiffAccessor : public PmtAccessor {
 public:
  PmtTiffAccessor();
  explicit PmtTiffAccessor(TiffImageFile *file);
  // Closes what `open` opened; a failed write-out is not reported here.
  ~PmtTiffAccessor() override;

  ZnSmartPtr<PmtMetadata> readMetadata(const ptstring<char> &definitionName) override;
  bool open(const char *path, std::int32_t mode) override;
  // Writes out a file opened for writing; the TIFF toolkit's error of a
  // failed write passes on once the accessor is closed.
  void close() override;
  ZnSmartPtr<PmtAccessor> create() override;
  bool readLeaf(PmtMetadata *node) override;
  bool writeLeaf(PmtMetadata *node) override;
  void removeLeaf(PmtMetadata *node) override;
  bool canOpen(const ptstring<char> &path) override;

  // PmtError 3203 for a name outside the type table.
  static std::uint16_t getType(const ptstring<char> &name);
  // PmtError 3202 for a name outside the location table.
  static DirPath getDirPath(const ptstring<char> &location);
  bool findTranslation(PmtMetadata *node, PmtTranslationEntry &entry) const;
  // The file's entry (owned by its directory), or none.
  TiffTagEntry *readTag(const ptstring<char> &location, std::uint32_t tag) const;
  bool writeTag(const ptstring<char> &location, const TiffTagEntry &entry);
  bool readAudio(const ptstring<char> &location, PmtMetadata *node);
  bool writeAudio(const ptstring<char> &location, PmtMetadata *node);

  TiffImageFile *mTiffFile = nullptr;
  bool mOpen = false;
  bool mClosing = false;
};
