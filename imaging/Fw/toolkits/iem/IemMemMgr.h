// The token that says how a body treats memory a caller hands it: 0 copy,
// 1 borrow (never freed by the body), 2 adopt (freed with the body).
//
// The bodies of histograms, linear arrays and matrices read the policy of a
// manager and never delete it; the three process-wide managers below serve
// them. An image body instead owns (and deletes) the manager it is given,
// so an image always gets a manager of its own.
#pragma once

#include <cstdint>

class IemMemMgr {
 public:
  enum : std::int32_t { kCopy = 0, kBorrow = 1, kAdopt = 2 };

  constexpr explicit IemMemMgr(std::int32_t policy) noexcept : memoryPolicy(policy) {}
  virtual ~IemMemMgr();

  std::int32_t memoryPolicy;
};

// The process-wide managers, made on first use (so also where no start-up
// code ran) and never deleted.
IemMemMgr &iemCopyMemMgr();
IemMemMgr &iemBorrowMemMgr();
IemMemMgr &iemAdoptMemMgr();
