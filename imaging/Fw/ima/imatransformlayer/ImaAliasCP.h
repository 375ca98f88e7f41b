// An alias point: an input (In) and an output (Out) in one object on one
// shared connection point, through which an aggregate shows a member's
// point as its own. It passes on whatever stream data reaches it, owns
// none, and answers status questions by the role its owner gave it.
#pragma once

#include <string>
#include <vector>

#include "ImaAliasConnectionPoint.h"
#include "ImaCoreMisc.h"
#include "ImaError.h"
#include "ImaInputConnectionPoint.h"
#include "ImaOutputConnectionPoint.h"
#include "ImaTransform.h"

template <class In, class Out>
class ImaAliasCP : public ImaAliasConnectionPoint, public In, public Out {
 public:
  explicit ImaAliasCP(const std::string &name) : ImaConnectionPoint(name), In(name), Out(name, ImaAliasFace()) {
    if (In::valueType() != Out::valueType())
      throw ImaError(50,
                     std::string("Alias connection point cannot be constructed for incompatible connection points of "
                                 "type ") +
                         ImaCoreMisc::className(typeid(In)) + " and " + ImaCoreMisc::className(typeid(Out)),
                     "ImaAliasCP", __LINE__);
  }

  ImaAliasCP *clone() const override { return new ImaAliasCP(this->name); }
  ImaAliasCP *clone(const std::string &newName) const override { return new ImaAliasCP(newName); }
  ImaAliasCP *createAlias(const std::string &newName) const override { return new ImaAliasCP(newName); }
  const std::type_info &valueType() const override { return In::valueType(); }

  // Seen here, and at once by everything behind the alias.
  void setStreamData(ImaStreamData *data) override {
    In::setStreamData(data);
    Out::adoptStreamData(data);
    const std::vector<ImaInputConnectionPoint *> fed = this->inputs;
    for (ImaInputConnectionPoint *input : fed) input->setStreamData(data);
  }
  // The stream data belongs to the output that feeds the alias.
  void setStatusOK(bool) override {}
  void invalidateStreamData(bool) override {}

  bool isStatusGood() override {
    setOwnerUpAsOutput();
    return In::isStatusGood();
  }
  DroskError &getStatusError(DroskError &out) override {
    if (!setOwnerUpAsOutput()) return In::getStatusError(out);
    ImaOutputConnectionPoint *feeding = this->connectedOutput;
    if (feeding == nullptr || dynamic_cast<ImaAliasConnectionPoint *>(feeding) != nullptr)
      return this->owner->getStatusError(out);
    return In::getStatusError(out);
  }
  void changed(bool resetSetup) override {
    if (this->isInput)
      In::changed(resetSetup);
    else
      this->propagateChange(resetSetup, false);
  }
  void ensureStatusOK(const char *operation) override {
    setOwnerUpAsOutput();
    Out::ensureStatusOK(operation);
  }

 private:
  // In the output role, lets the owner set itself up; true in that role.
  bool setOwnerUpAsOutput() {
    if (this->isInput || this->owner == nullptr) return false;
    this->owner->isStatusGood();
    return true;
  }
};
