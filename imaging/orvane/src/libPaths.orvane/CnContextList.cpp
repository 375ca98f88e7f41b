/*
 * Keeps one owner for each record's samples: append hands them to the new element, and the
 * destructor and move assignment both free them through release.
 */
#include "CnContextList.h"

#include <utility>

CnContextList::CnContextList(CnContextList &&other) noexcept : list(std::move(other.list)) { other.list.clear(); }

CnContextList &CnContextList::operator=(CnContextList &&other) noexcept {
  if (this != &other) {
    // The vector's move would drop the old records without freeing their samples.
    release();
    list = std::move(other.list);
    other.list.clear();
  }
  return *this;
}

CnContextList::~CnContextList() { release(); }

void CnContextList::append(CnContext &record) {
  try {
    list.push_back(record);
  } catch (...) {
    record.analysisImage.releaseMemory();
    throw;
  }
  // The list's element is now the one owner.
  record.analysisImage.image = nullptr;
}

void CnContextList::release() noexcept {
  for (CnContext &record : list) record.analysisImage.releaseMemory();
  list.clear();
}
