// What the builder's own one-operation aggregates share: the member, made
// without input, labelled and shown outside as "input" and "output".
// Building never throws: a failure is the aggregate's status, and such an
// aggregate has no member and no points.
#pragma once

#include <new>
#include <string>

#include "DroskSmartPtr.h"
#include "ImaTransformAggregate.h"
#include "OrvError.h"

template <class Operation>
class OrvImaMemberAggregate : public ImaTransformAggregate {
 public:
  ~OrvImaMemberAggregate() override {
    // The member goes before the aggregate's own teardown of its members.
    member.release();
  }

 protected:
  // 202 "Failed in 'new <operationClass>'." when the member cannot be had,
  // 1 "Caught exception." for anything thrown; both in `function` and
  // `file`.
  OrvImaMemberAggregate(const char *label_, const char *operationClass, const char *function, const char *file)
      : label(label_) {
    try {
      member = DroskSmartPtr<Operation>(new (std::nothrow) Operation());
      if (!member) {
        setStatus(*OrvError::createFromString(202, function, std::string("Failed in 'new ") + operationClass + "'.",
                                              file, __LINE__));
        return;
      }
      member->setLabel(label);
      add(member, false);
      aliasInput(member->getInputCP(0), "input");
      aliasOutput(member->getOutputCP(0), "output");
    } catch (...) {
      member.release();
      setStatus(*OrvError::create(1, function, "Caught exception.", file, __LINE__));
    }
  }
  // The member graph copied; the copy's member found again by its label
  // (a copy of one that failed to build has none to find).
  OrvImaMemberAggregate(const OrvImaMemberAggregate &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaTransformAggregate(other), label(other.label) {
    if (memberCount() == 0) return;
    member = DroskSmartPtr<Operation>(dynamic_cast<Operation *>(getTransform(label).get()));
  }

  const char *label;
  DroskSmartPtr<Operation> member;
};
