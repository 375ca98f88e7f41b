// A list of metadata nodes, as the listing queries answer it, with a cursor
// that walks it: first, then next until an empty reference. Each answer is
// a new counted reference; the list holds the nodes, the cursor none.
#pragma once

#include <list>

#include "ZnSmartPtr.h"

class PmtMetadata;

class PmtMetadataListIterator {
 public:
  using List = std::list<ZnSmartPtr<PmtMetadata>>;

  PmtMetadataListIterator();
  PmtMetadataListIterator(const PmtMetadataListIterator &other);
  PmtMetadataListIterator &operator=(const PmtMetadataListIterator &other);
  ~PmtMetadataListIterator();

  // The first node (empty for an empty list).
  ZnSmartPtr<PmtMetadata> first();
  // The following node; empty past the end, and the cursor stays at the end.
  ZnSmartPtr<PmtMetadata> next();
  // The node at the cursor; empty at the end.
  ZnSmartPtr<PmtMetadata> current() const;

  void add(const ZnSmartPtr<PmtMetadata> &node);
  std::size_t size() const { return mList.size(); }
  bool empty() const { return mList.empty(); }
  const List &list() const { return mList; }

 private:
  List mList;
  List::iterator mCursor;
};
