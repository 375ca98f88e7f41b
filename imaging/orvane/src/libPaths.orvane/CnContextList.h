// The records of one colour-negative roll analysis, one per usable scene in
// the order's scene order. The list owns the analysis-image copy of each
// record and frees each exactly once when it goes: the records themselves
// are plain values whose copies (a growing vector makes some) only view
// the samples, so ownership stays here and is never shared. Move-only.
#pragma once

#include <cstddef>
#include <vector>

#include "cnMethods.h"

class CnContextList {
 public:
  CnContextList() = default;
  CnContextList(const CnContextList &) = delete;
  CnContextList &operator=(const CnContextList &) = delete;
  CnContextList(CnContextList &&other) noexcept;
  CnContextList &operator=(CnContextList &&other) noexcept;
  ~CnContextList();

  // Takes over the record and its samples; `record` is left without them.
  // Should the list be unable to grow, the samples are freed before the
  // exception leaves.
  void append(CnContext &record);

  std::vector<CnContext> &records() { return list; }
  std::size_t size() const { return list.size(); }

 private:
  void release() noexcept;

  std::vector<CnContext> list;
};

// A record being built: frees its samples unless the list took them over.
class CnPendingSamples {
 public:
  explicit CnPendingSamples(CnContext &record) : record(record) {}
  CnPendingSamples(const CnPendingSamples &) = delete;
  CnPendingSamples &operator=(const CnPendingSamples &) = delete;
  ~CnPendingSamples() { record.analysisImage.releaseMemory(); }

 private:
  CnContext &record;
};
