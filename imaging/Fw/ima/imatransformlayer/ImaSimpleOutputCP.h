// An output that publishes one value of type T. It asks for caching from
// the start.
#pragma once

#include <string>

#include "ImaAliasConnectionPoint.h"
#include "ImaOutputConnectionPoint.h"
#include "ImaSimpleStreamData.h"

template <class T>
class ImaSimpleAliasCP;

template <class T>
class ImaSimpleOutputCP : public ImaOutputConnectionPoint {
 public:
  static constexpr bool cachingDefault = true;

  explicit ImaSimpleOutputCP(const std::string &name) : ImaConnectionPoint(name), ImaOutputConnectionPoint(name) {
    typedStreamData = new ImaSimpleStreamData<T>(this);
    streamData = typedStreamData;
    caching = cachingDefault;
    if (caching) typedStreamData->setCaching(true);
  }

  ImaSimpleOutputCP *clone(const std::string &newName) const override { return new ImaSimpleOutputCP(newName); }
  ImaOutputConnectionPoint *createAlias(const std::string &newName) const override;
  const std::type_info &valueType() const override { return typeid(T); }

  // Stores the value as the complete item; ImaError 4 without stream data.
  void setValue(const T &value) {
    if (typedStreamData == nullptr) throwNoStreamData("setValue");
    typedStreamData->setValue(value);
  }
  void adoptStreamData(ImaStreamData *data) { typedStreamData = dynamic_cast<ImaSimpleStreamData<T> *>(data); }

  ImaSimpleStreamData<T> *typedStreamData = nullptr;

 protected:
  // The output face of an alias: no stream data of its own.
  ImaSimpleOutputCP(const std::string &name, ImaAliasFace) : ImaConnectionPoint(name), ImaOutputConnectionPoint(name) {
    caching = cachingDefault;
  }
};

// The alias class completes the two faces' createAlias.
#include "ImaSimpleAliasCP.h"
