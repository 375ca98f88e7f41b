// One colour transform of the colour-management library: made from a
// named profile with a rendering style and a transform type (built on
// first use), or adopted from a transform handle. The object keeps one
// process-wide use of the library for its whole life and frees the
// library's transform when its last reference goes.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "DroskMutex.h"
#include "DroskSmartPtr.h"
#include "ImaICCProfile.h"
#include "TamsorCms.h"
#include "VDroskRefCount.h"

class ImaRectBuffer;

class ImaICCXForm : public VDroskRefCount<DroskMutex> {
 public:
  ImaICCXForm();
  // Adopts the handle: the object frees it.
  explicit ImaICCXForm(JxHandle handle);
  ImaICCXForm(const char *name, std::int32_t style, std::int32_t type);
  ImaICCXForm(const std::string &name, std::int32_t style, std::int32_t type);
  ImaICCXForm(const std::u16string &name, std::int32_t style, std::int32_t type);
  // Named after the profile; a loaded profile (one read from memory has
  // no name to open again) is what the transform is built from.
  ImaICCXForm(const ConstDroskSmartPtr<ImaICCProfile> &profile, std::int32_t style, std::int32_t type);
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

  // Runs the transform from one tile into another of the same size. The
  // maxima are the largest sample values: 16-bit tiles up to 4095 travel
  // as 12-bit data. It does not load: callers ask isValid first. ImaError
  // 153 (603 for the output's type) from "ImaICCProfile".
  void apply(ImaRectBuffer &input, ImaRectBuffer &output, double inputMaximum, double outputMaximum) const;

  // The bracketed text form into this object; a form this library does not
  // write fails the stream. A named profile that does not open leaves the
  // transform loaded and invalid.
  void read(std::istream &stream);

  JxHandle xformHandle = 0;
  std::u16string profileName;
  std::int32_t style = 0;
  std::int32_t type = 0;
  bool valid = false;
  bool loaded = false;
  JxXformDesc description = {};
  std::int32_t inputChannels = 0;
  std::int32_t outputChannels = 0;
  // The loaded profile the transform is built from (always for one read
  // from memory, which has no name to open); null when it opens by name.
  ConstDroskSmartPtr<ImaICCProfile> sourceProfile;

 private:
  void load();
  void loadOnce() const;
  // Description and channel counts of the held handle; `valid` from the
  // channel query.
  void describe();
  void freeHandle();
  // Loaded, invalid, without handle, name or selectors.
  void settleInvalid(const std::u16string &name);

  mutable DroskMutex loadLock;
};

// "ICCXForm[prof = "<name>", style = <style>, type = <type>]", or "NULL".
void writeICCXForm(std::ostream &stream, const ConstDroskSmartPtr<ImaICCXForm> &xform);
void readICCXForm(std::istream &stream, ImaICCXForm &xform);
// "NULL" leaves the pointer empty; otherwise a new transform read from the
// text, kept only when the stream is still good.
void readICCXFormPointer(std::istream &stream, ConstDroskSmartPtr<ImaICCXForm> &xform);

// The text form of a transform attribute.
void writeAttributeValue(std::ostream &stream, const ConstDroskSmartPtr<ImaICCXForm> &value);
void readAttributeValue(std::istream &stream, ConstDroskSmartPtr<ImaICCXForm> &value);
