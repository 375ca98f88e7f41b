// A transform whose one value output "table" delivers a table: what feeds
// the table inputs of the operations in tests.
#pragma once

#include "DroskSmartPtr.h"
#include "ImaSimpleOutputCP.h"
#include "ImaSimpleRenderedItem.h"
#include "ImaTransform.h"
#include "Tsc1DLut.h"

class ImaTableSource : public ImaTransform {
 public:
  using Table = ConstDroskSmartPtr<Tsc1DLut>;

  explicit ImaTableSource(const Table &table) : table(table) {
    addConnectionPoint(DroskSmartPtr<ImaOutputConnectionPoint>(new ImaSimpleOutputCP<Table>("table")));
  }
  ImaTableSource(const ImaTableSource &other) : DroskRefCount<DroskMutex>(), ImaTransform(other), table(other.table) {}
  DroskSmartPtr<ImaTransform> clone() const override { return DroskSmartPtr<ImaTransform>(new ImaTableSource(*this)); }
  void setupTransform() override { clearStatus(); }
  void computeData(ImaRenderedItem *item, ImaRenderedItem *) override {
    auto *typed = dynamic_cast<ImaSimpleRenderedItem<Table> *>(item);
    typed->value = table;
    typed->setValid(true);
  }

  Table table;
};
