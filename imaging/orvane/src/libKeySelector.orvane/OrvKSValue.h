// One typed value of a key selector. The same class serves two roles: in
// the selector's parameter list it is a scene's value (specified when the
// scene context holds it), in a rule it is the accepted value or range
// (specified unless the rule says "any"). A single value has low == high.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

class OrvKSValue {
 public:
  OrvKSValue() = default;
  OrvKSValue(const OrvKSValue &) = default;
  OrvKSValue &operator=(const OrvKSValue &) = default;
  virtual ~OrvKSValue();

  virtual OrvKSValue *clone() const = 0;
  // The type word of the parameter line.
  virtual std::string getTypeName() const = 0;
  virtual std::int32_t getSize() const = 0;
  virtual const std::string &getName() const;
  virtual void setName(const std::string &value);
  virtual bool isSpecified() const;
  virtual void setSpecified(bool value);
  // Takes the value from the bytes of a stored scene-context value.
  virtual void setFromBytes(const void *bytes) = 0;
  // Reads a rule token: the flag here, the value in each type.
  virtual void parse(const std::string &token);
  virtual void clear();
  // Whether this rule value accepts the parameter value `other`: same type,
  // same flag and overlapping ranges, bounds included.
  virtual bool matches(const OrvKSValue &other) const = 0;
  // In a field of `width` characters (0: the type's default width).
  virtual void print(std::ostream &stream, int width) const;

  // "any" in any case.
  static bool isAny(const std::string &token);

 protected:
  virtual int defaultWidth() const = 0;
  // Whether `other` is specified like this value (types already agree).
  bool sameFlag(const OrvKSValue &other) const { return specified == other.specified; }
  int fieldWidth(int width) const { return width == 0 ? defaultWidth() : width; }

  std::string name;
  bool specified = false;
};
