// An input that consumes one value of type T, computed upstream on demand.
// It asks for caching from the start.
#pragma once

#include <string>

#include "DroskError.h"
#include "ImaInputConnectionPoint.h"
#include "ImaSimpleStreamData.h"
#include "ImaValueOp.h"

template <class T>
class ImaSimpleAliasCP;

template <class T>
class ImaSimpleInputCP : public ImaInputConnectionPoint {
 public:
  static constexpr bool cachingDefault = true;

  explicit ImaSimpleInputCP(const std::string &name) : ImaConnectionPoint(name), ImaInputConnectionPoint(name) {
    caching = cachingDefault;
  }

  ImaSimpleInputCP *clone() const override { return new ImaSimpleInputCP(this->name); }
  ImaSimpleInputCP *clone(const std::string &newName) const override { return new ImaSimpleInputCP(newName); }
  ImaInputConnectionPoint *createAlias(const std::string &newName) const override;
  const std::type_info &valueType() const override { return typeid(T); }
  void setStreamData(ImaStreamData *data) override {
    ImaInputConnectionPoint::setStreamData(data);
    typedStreamData = dynamic_cast<ImaSimpleStreamData<T> *>(data);
  }

  // The item with the value, for the request when one is named; ImaError 4
  // without a typed stream data.
  DroskSmartPtr<ImaSimpleRenderedItem<T>> getData(ImaRenderedItem *requester,
                                                  const DroskSmartPtr<ImaDataDesc> &request = {}) {
    if (typedStreamData == nullptr) throwNoStreamData("getData");
    return typedStreamData->getValueItem(requester, request);
  }
  // A copy of the value. With a bad status upstream there is none: the
  // status error is thrown.
  T getValue(ImaRenderedItem *requester, const DroskSmartPtr<ImaDataDesc> &request = {}) {
    DroskSmartPtr<ImaSimpleRenderedItem<T>> item = getData(requester, request);
    if (item.isNull()) {
      DroskError status;
      throw DroskError(getStatusError(status));
    }
    return item->value;
  }

  ImaSimpleStreamData<T> *typedStreamData = nullptr;

  class Op;
};

// The kernel over a value input, for one requesting item: its status is
// the input's, and computing fetches the input's value for that item into
// its output. The input belongs to a transform that outlives the kernel.
template <class T>
class ImaSimpleInputCP<T>::Op : public ImaValueOp<T> {
 public:
  Op(ImaSimpleInputCP<T> *input, ImaRenderedItem *requester, const DroskSmartPtr<ImaDataDesc> &request = {})
      : input(input), requester(requester), request(request) {}

  // A bad status upstream becomes the kernel's.
  bool prepare(int) override {
    if (input->isStatusOK()) {
      this->status = DroskError();
      return true;
    }
    input->getStatusError(this->status);
    return false;
  }
  // ImaError 4 without stream data, the upstream status error without a
  // value.
  void compute() { output = input->getValue(requester, request); }
  T getValue() override {
    compute();
    return output;
  }

  T output{};

 private:
  ImaSimpleInputCP<T> *input;
  ImaRenderedItem *requester;
  DroskSmartPtr<ImaDataDesc> request;
};

// The alias class completes the two faces' createAlias.
#include "ImaSimpleAliasCP.h"
