// The Shasta tone scale a capability exports: its settings, its results
// with every table, and the debug settings of the handler that made them.
// The tag form carries the generator's records (the capability's added
// fields stay as constructed) and the three debug values.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "DroskSmartPtr.h"
#include "OrvNamedOperand.h"
#include "OrvShastaParams.h"
#include "OrvShastaResults.h"

class ImaTransform;

class OrvShastaOperand : public OrvNamedOperand<OrvShastaOperand> {
 public:
  static constexpr std::int32_t kGroupCode = 945;

  // Copies of the records (their defaults for none) and of the texts (empty
  // for none).
  OrvShastaOperand(const OrvShastaParams *settings = nullptr, const OrvShastaResults *found = nullptr,
                   const char *directory = nullptr, const char *handlerName = nullptr, std::int32_t level = 0)
      : OrvNamedOperand("shasta", 3001), params(settings != nullptr ? *settings : OrvShastaParams()),
        results(found != nullptr ? *found : OrvShastaResults()), debugDir(directory != nullptr ? directory : ""),
        debugName(handlerName != nullptr ? handlerName : ""), debugLevel(level) {}

  // The render builder's aggregate for the operand (OrvImaShastaAggregate, made
  // by the render builder's module): 102 for an operand of another class, 202
  // when it cannot be made, 1 for anything else thrown.
  static OrvErrorPtr createAggregate(const DroskSmartPtr<OrvOperand> &operand, DroskSmartPtr<ImaTransform> &aggregate);
  // 202 "Failed in 'new OrvShastaOperand'." when there is no memory for it.
  OrvErrorPtr dup(OrvOperand *&copy) override;
  // "OrvShastaOperand:", its name and type, then both records (the tables
  // in full when the dump level is detailed); the debug values are not
  // printed.
  std::ostream &print(std::ostream &stream) override;

  virtual std::string getDebugDir() const { return debugDir; }
  virtual void setDebugDir(const std::string &value) { debugDir = value; }
  virtual std::string getDebugName() const { return debugName; }
  virtual void setDebugName(const std::string &value) { debugName = value; }
  virtual std::int32_t getDebugLevel() const { return debugLevel; }
  virtual void setDebugLevel(std::int32_t value) { debugLevel = value; }

  void fields(OrvFieldVisitor &visitor) {
    params.fields(visitor);
    results.fields(visitor);
    visitor.text(301, debugDir);
    visitor.text(302, debugName);
    visitor.i32(303, debugLevel);
  }

  OrvShastaParams params;
  OrvShastaResults results;
  std::string debugDir;
  std::string debugName;
  std::int32_t debugLevel;
};
