// One colour transform of the colour-management library: made from a
// named profile with a rendering style and a transform type (built on
// first use), or adopted from a transform handle. The object keeps one
// process-wide use of the library for its whole life and frees the
// library's transform when its last reference goes.
#pragma once

#include <cstdint>
#include <string>

#include "DroskMutex.h"
#include "TamsorCms.h"
#include "VDroskRefCount.h"

class ImaICCXForm : public VDroskRefCount<DroskMutex> {
 public:
  ImaICCXForm();
  // Adopts the handle: the object frees it.
  explicit ImaICCXForm(JxHandle handle);
  ImaICCXForm(const char *name, std::int32_t style, std::int32_t type);
  ImaICCXForm(const std::string &name, std::int32_t style, std::int32_t type);
  ImaICCXForm(const std::u16string &name, std::int32_t style, std::int32_t type);
  // The default object given the other's name, style and type: it builds a
  // transform of its own on first use (a copy of an adopted handle has no
  // name and becomes invalid then).
  ImaICCXForm(const ImaICCXForm &other);
  ImaICCXForm &operator=(const ImaICCXForm &other);
  ~ImaICCXForm() override;

  // Each loads a transform made from a name on first use. The first use is
  // locked, so threads that share an object may all call them.
  bool isValid() const;
  std::int32_t numInputChannels() const;
  std::int32_t numOutputChannels() const;

  JxHandle xformHandle = 0;
  std::u16string profileName;
  std::int32_t style = 0;
  std::int32_t type = 0;
  bool valid = false;
  bool loaded = false;
  JxXformDesc description = {};
  std::int32_t inputChannels = 0;
  std::int32_t outputChannels = 0;

 private:
  void load();
  void loadOnce() const;
  // Description and channel counts of the held handle; `valid` from the
  // channel query.
  void describe();
  void freeHandle();

  mutable DroskMutex loadLock;
};
