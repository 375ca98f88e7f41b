// The key selector's body: the selection parameters of the parameter line
// and the rules in reading order.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "OrvKSRule.h"
#include "OrvKSValueHolder.h"
#include "OrvObject.h"
#include "OrvSceneContext.h"

class OrvKSImpl : public OrvObject {
 public:
  // Lines longer than this end the selection text.
  static constexpr int kLineBufferSize = 1024;
  // The most bytes of a scene-context value that a selection looks at.
  static constexpr std::uint32_t kLookupBufferSize = 1024;

  OrvKSImpl() = default;
  // Copies status, rules and parameters (deeply).
  OrvKSImpl(const OrvKSImpl &other);
  OrvKSImpl &operator=(const OrvKSImpl &other);

  // Reads the selection text from the stream's position to its end; stops
  // at the first fault, keeping what was read before it.
  OrvErrorPtr init(std::istream &stream);
  OrvErrorPtr readParameters(const char *line);
  OrvErrorPtr readRule(const char *line);
  // The key of the first rule that the context's values match, or null.
  // Stores the context's values in the selection parameters.
  const std::string *selectKey(const OrvSceneContextPtr &context);
  void getKeys(std::vector<std::string> &keys) const;
  std::ostream &print(std::ostream &stream) const;

  std::vector<OrvKSRule> rules;
  std::vector<OrvKSValueHolder> parameters;
};
