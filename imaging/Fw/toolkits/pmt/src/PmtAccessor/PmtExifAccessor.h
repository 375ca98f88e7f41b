// Reads and writes the metadata of Exif JPEG files: the accessor of kind
// "EXIF" (id 1), using the EXIF entries of the translation table. Beside
// the file's tags it serves pseudo tags (70000 and up) from the JPEG
// stream itself, and a tree it reads always has the image width and
// height, from the frame when the file gives none.
//
// The file is reached through a PmtExifFile: the Exif library's handle
// functions for a file the accessor opened or a handle its caller lends.
#pragma once

#include <cstdint>
#include <memory>

#include "PmtAccessor.h"
#include "PmtExifFile.h"
#include "PmtNifExifFile.h"
#include "PmtTranslationEntry.h"

class PmtTranslator;

class PmtExifAccessor : public PmtAccessor {
 public:
  PmtExifAccessor();
  // Over a file its caller opened and keeps: never closed here.
  explicit PmtExifAccessor(PmtExifFile *file);
  // Over a handle its caller opened and keeps: never closed here.
  explicit PmtExifAccessor(NIFExifHandle *handle);
  ~PmtExifAccessor() override;

  ZnSmartPtr<PmtMetadata> readMetadata(const ptstring<char> &definitionName) override;
  bool open(const char *path, std::int32_t mode) override;
  void close() override;
  ZnSmartPtr<PmtAccessor> create() override;
  bool readLeaf(PmtMetadata *node) override;
  bool writeLeaf(PmtMetadata *node) override;
  void removeLeaf(PmtMetadata *node) override;
  bool canOpen(const ptstring<char> &path) override;

  // PmtError 3102 and 3101 for names outside the tables.
  static std::uint16_t getType(const ptstring<char> &name);
  static std::uint16_t getLocation(const ptstring<char> &name);
  bool findTranslation(PmtMetadata *node, PmtTranslationEntry &entry) const;
  bool readTag(std::int32_t location, std::uint32_t tag, PmtExifTagEntry &entry);
  bool writeTag(PmtExifTagEntry &entry);
  bool readPseudoTag(const ptstring<char> &type, const ptstring<char> &tag, PmtExifTagEntry &entry);
  bool readQuantTable(const ptstring<char> &tag, PmtExifTagEntry &entry);
  bool readAudio(PmtExifTagEntry &entry);
  bool writeAudio(const PmtExifTagEntry &entry);

  PmtExifFile *mExifHandle = nullptr;
  std::uint32_t mFrameWidth = 0;
  std::uint32_t mFrameHeight = 0;
  std::uint16_t mComponents = 3;
  std::uint16_t mPrecision = 8;
  bool mOpen = false;
  bool mClosing = false;

 private:
  // What `open` made, or the view of a lent handle.
  std::unique_ptr<NIFExifHandle> mOwnedHandle;
  std::unique_ptr<PmtNifExifFile> mHandleFile;

  // The data of a table entry: a file tag or a pseudo tag.
  bool readEntryData(const PmtTranslationEntry &translation, PmtExifTagEntry &entry);
  // The frame's width or height when neither of its two tags reads.
  bool readFrameSize(PmtMetadata *node, std::uint32_t mainTag, std::uint32_t exifTag, std::uint32_t frame,
                     PmtExifTagEntry &entry);
};
