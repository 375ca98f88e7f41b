// The member template ImaOperation::refreshInputValue, apart from the class
// so that the class's header needs no value-point headers.
#pragma once

#include <string>

#include "ImaOperation.h"
#include "ImaSimpleInputCP.h"
#include "getAttributeValue.h"

template <class T>
void ImaOperation::refreshInputValue(const std::string &name) {
  if (!hasGoodStatus() || !hasInputNamed(name)) return;
  auto *input = dynamic_cast<ImaSimpleInputCP<T> *>(getInputCP(findInputIndex(name)));
  if (input == nullptr || input->typedStreamData == nullptr) return;
  const DroskSmartPtr<ImaSimpleRenderedItem<T>> item = input->typedStreamData->getValueItem(nullptr);
  if (item.isNull()) return;
  ImaSimpleAttribute<T> *attribute = findSimpleAttribute<T>(this, name.c_str());
  if (attribute == nullptr) throwNoSuchAttribute(name, typeid(T));
  // Stored without a change notice: the notice would undo the set-up that
  // is taking the value.
  attribute->value() = item->value;
}
