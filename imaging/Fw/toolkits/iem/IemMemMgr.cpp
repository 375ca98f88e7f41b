#include "IemMemMgr.h"

IemMemMgr::~IemMemMgr() = default;

IemMemMgr iemCopyMemMgr(IemMemMgr::kCopy);
IemMemMgr iemBorrowMemMgr(IemMemMgr::kBorrow);
IemMemMgr iemAdoptMemMgr(IemMemMgr::kAdopt);
