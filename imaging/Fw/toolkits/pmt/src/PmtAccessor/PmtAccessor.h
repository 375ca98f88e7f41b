// Moves metadata between one image file and a metadata tree: reads the
// values a file holds into a tree and writes a tree's values into a file.
// The base walks trees and decides what happens to errors; its subclasses
// (Exif, TIFF) do the per-value file work. Which tag holds which key comes
// from the translation table, the conversion from the translators.
//
// Errors of the walks are thrown when mThrowErrors is set and recorded in
// mErrors otherwise (the oldest kPmtMaxRecordedErrors are kept). An
// accessor is used by one thread at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "PmtError.h"
#include "PmtMetadata.h"
#include "ZnSmartPtr.h"
#include "ptstring.h"

enum PmtOpenMode : std::int32_t { PMT_WRITE = 0, PMT_READ = 1, PMT_READWRITE = 2 };

class PmtAccessor : public ZnRefCount<ZnMutex> {
 public:
  static constexpr std::size_t kPmtMaxRecordedErrors = 1000;

  explicit PmtAccessor(std::int32_t accessorId);
  PmtAccessor(const PmtAccessor &) = delete;
  PmtAccessor &operator=(const PmtAccessor &) = delete;
  virtual ~PmtAccessor();

  // Reads the leaf, or every existing leaf below a composite, from the
  // file; answers the node (empty for an empty node, without loading any
  // table).
  virtual ZnSmartPtr<PmtMetadata> getMdValue(const ZnSmartPtr<PmtMetadata> &node);
  // A new tree of the definition holding the leaves the file has values for.
  virtual ZnSmartPtr<PmtMetadata> readMetadata(const ptstring<char> &definitionName);
  // Writes the leaf, or every leaf below a composite (of the whole tree
  // when fromRoot is set), into the file.
  virtual void setMdValue(const ZnSmartPtr<PmtMetadata> &node, bool fromRoot);
  // The name the graph's file sinks use.
  void writeMetadata(const ZnSmartPtr<PmtMetadata> &node, bool fromRoot) { setMdValue(node, fromRoot); }
  virtual void removeMdValue(const ZnSmartPtr<PmtMetadata> &node);
  virtual bool open(const char *path, std::int32_t mode) = 0;
  virtual void close();
  virtual ZnSmartPtr<PmtAccessor> create() = 0;
  virtual bool readLeaf(PmtMetadata *node) = 0;
  virtual bool writeLeaf(PmtMetadata *node) = 0;
  virtual void removeLeaf(PmtMetadata *node);
  virtual bool canOpen(const ptstring<char> &path) = 0;

  // Adds the entries of the translation-table file at the path to the
  // process's table; PmtError 1301 when there is no file there.
  static void load(const ptstring<char> &path);

  const std::vector<PmtError> &getErrors() const { return mErrors; }

  std::int32_t mAccessorId;
  ptstring<char> mFileName;
  bool mThrowErrors = false;
  std::vector<PmtError> mErrors;

 protected:
  // Thrown when mThrowErrors is set, recorded otherwise.
  void report(const PmtError &error);
};

#define PMT_ACCESSOR_ERROR(code, message) PmtError((code), (message), __FILE__, __LINE__)
