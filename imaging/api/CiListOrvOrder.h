// An open roll of the engine wrapper's list: one reference to its order,
// released when the item is deleted.
#pragma once

#include "CiList.h"
#include "OrvOrder.h"

class CiListOrvOrder : public CiList {
 public:
  explicit CiListOrvOrder(const OrvOrderPtr &order) : order(order) {}

  OrvOrderPtr order;
};
