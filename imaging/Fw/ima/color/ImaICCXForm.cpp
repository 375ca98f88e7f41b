/*
 * Builds a colour transform from a profile, runs it over tiles and moves it to and from text. An
 * object mostly carries a recipe (name or source profile, style, type); the queries turn it into a
 * library handle once, under `loadLock`, and `apply` then uses that handle. Copying and reading
 * replace the recipe and drop the handle, so the next query builds again. Failures to open or
 * build show as an invalid transform, while `apply` reports its own by throwing.
 */
#include "ImaICCXForm.h"

#include <istream>
#include <ostream>
#include <string>

#include "DroskMutexLock.h"
#include "DroskPlatform.h"
#include "DroskTextConversion.h"
#include "ImaDataOrg.h"
#include "ImaError.h"
#include "ImaICCInitializer.h"
#include "ImaICCThreadRegistration.h"
#include "ImaRectBuffer.h"
#include "imaProfileNameFromText.h"

namespace ima_icc_xform {

const char *const kImaICCXFormFile = "ImaICCProfile";
constexpr std::streamsize kMostNameCharacters = 1023;
constexpr std::streamsize kMostSkipped = 1 << 20;

// The layout record of one tile: its samples where they are, described
// by byte steps, so no sample is copied.
JxImageLayout layoutOf(ImaRectBuffer &tile, double maximum, std::uint32_t typeErrorCode) {
  const ImaDataOrg &org = *tile.getDataOrg();
  const std::int32_t type = org.getDataType().code();
  JxImageLayout layout = {};
  // Signed and unsigned shorts share their codes, and the caller's maximum picks between them:
  // 4095 gives 12-bit samples, 4096 or 65535 gives 16-bit.
  if (type == ImaDataType::UnsignedChar)
    layout.sampleCode = JxSample8;
  else if (type == ImaDataType::Short || type == ImaDataType::UnsignedShort)
    layout.sampleCode = maximum < 4096 ? JxSample12In16 : JxSample16;
  else
    throw ImaError(typeErrorCode, "Tamsor software supports only 8-16 bit data", kImaICCXFormFile, __LINE__);
  const ImaRect &rect = tile.getRect();
  layout.columns = rect.width;
  layout.rows = rect.height;
  // Strides are differences between offsets, so one formula serves any band arrangement: unpadded
  // 8-bit samples interleaved by threes give a pixel stride of 3, planar ones give 1.
  const std::int32_t origin = org.getByteOffset(0, 0);
  layout.pixelStride = org.getByteOffset(1, 0) - origin;
  layout.lineStride = org.getByteOffset(0, 1) - origin;
  layout.channels = org.numBands;
  std::uint8_t *data = tile.data();
  // The second bound keeps the writes inside the layout's channel array, whatever the tile's band
  // count.
  for (std::int32_t band = 0; band < layout.channels && band < JxMaxLayoutChannels; ++band)
    layout.channel[band] = data + org.getByteOffset(0, 0, band);
  return layout;
}

void checkBands(std::int32_t bands, std::int32_t expected, const char *side, const char *verb) {
  if (bands != expected)
    throw ImaError(
        153,
        std::string(side) + std::to_string(bands) + " bands, but the profile " + verb + " " + std::to_string(expected),
        kImaICCXFormFile, __LINE__);
}

}  // namespace ima_icc_xform

ImaICCXForm::ImaICCXForm() { ImaICCInitializer::acquire(); }

// Starting out loaded keeps loadOnce away from load, which would free the adopted handle and try
// to build from an empty name. A handle of 0 stays invalid with 0 channels.
ImaICCXForm::ImaICCXForm(JxHandle handle) : xformHandle(handle), loaded(true) {
  ImaICCInitializer::acquire();
  ImaICCThreadRegistration registration;
  if (xformHandle != 0) describe();
}

ImaICCXForm::ImaICCXForm(const char *name, std::int32_t style, std::int32_t type)
    : ImaICCXForm(drosk_platform::wideFromNarrow(name != nullptr ? name : ""), style, type) {}

ImaICCXForm::ImaICCXForm(const std::string &name, std::int32_t style, std::int32_t type)
    : ImaICCXForm(drosk_platform::wideFromNarrow(name), style, type) {}

// Nothing is opened here. A bad name therefore shows only at the first query, as an invalid
// transform and not as a throw from the constructor.
ImaICCXForm::ImaICCXForm(const std::u16string &name, std::int32_t styleValue, std::int32_t typeValue)
    : profileName(name), style(styleValue), type(typeValue) {
  ImaICCInitializer::acquire();
}

ImaICCXForm::ImaICCXForm(const ConstDroskSmartPtr<ImaICCProfile> &profile, std::int32_t styleValue,
                         std::int32_t typeValue)
    : style(styleValue), type(typeValue) {
  ImaICCInitializer::acquire();
  if (profile.isNull()) return;
  profileName = profile->profileName;
  // A loaded profile is built from as it is, named or not: it is not
  // opened a second time.
  if (profile->loaded) sourceProfile = profile;
}

// The delegated constructor takes the copy's own use of the library, which its destructor gives
// back; the assignment leaves the number of uses as it was.
ImaICCXForm::ImaICCXForm(const ImaICCXForm &other) : ImaICCXForm() { *this = other; }

ImaICCXForm &ImaICCXForm::operator=(const ImaICCXForm &other) {
  // Without this test an object assigned to itself would free its own handle, and an adopted one
  // has no name to be rebuilt from.
  if (&other == this) return *this;
  ImaICCThreadRegistration registration;
  DroskMutexLock hold(&loadLock);
  freeHandle();
  profileName = other.profileName;
  style = other.style;
  type = other.type;
  sourceProfile = other.sourceProfile;
  // Only the recipe is copied. Each object frees the handle it holds, so a shared one would be
  // freed twice.
  valid = false;
  loaded = false;
  return *this;
}

ImaICCXForm::~ImaICCXForm() {
  try {
    if (xformHandle != 0) {
      ImaICCThreadRegistration registration;
      freeHandle();
    }
  } catch (...) {
    // A destructor cannot report; the handle is lost at worst.
  }
  // Stands outside the try block so that the constructor's use is given back even when registering
  // or freeing threw.
  ImaICCInitializer::release();
}

void ImaICCXForm::freeHandle() {
  if (xformHandle != 0) JxXformFree(&xformHandle);
  // Cleared whatever the library did to its argument, so a second call does nothing.
  xformHandle = 0;
}

void ImaICCXForm::describe() {
  JxXformGetDesc(xformHandle, &description);
  // The channel query alone decides validity, since apply depends on both counts; the
  // description's status is not looked at.
  valid = JxXformGetChannels(xformHandle, &inputChannels, &outputChannels) == 0;
}

// Marking the object loaded stops later queries from trying again. In read, a profile that does
// not open ends here with an empty name, and an exception ends here with the name "NULL".
void ImaICCXForm::settleInvalid(const std::u16string &name) {
  freeHandle();
  valid = false;
  loaded = true;
  profileName = name;
  style = 0;
  type = 0;
  sourceProfile.release();
}

// A profile that cannot be opened leaves the transform invalid with an
// empty name; it is not tried again.
void ImaICCXForm::load() {
  ImaICCThreadRegistration registration;
  try {
    ConstDroskSmartPtr<ImaICCProfile> profile = sourceProfile;
    // A profile opened here by name is held only until the try block ends, whereas one in
    // `sourceProfile` stays with the object.
    if (profile.isNull()) profile = ConstDroskSmartPtr<ImaICCProfile>(new ImaICCProfile(profileName));
    freeHandle();
    valid = false;
    inputChannels = 0;
    outputChannels = 0;
    if (profile->loaded) {
      if (JxXformGet(profile->profileHandle, style, type, &xformHandle) != 0) xformHandle = 0;
    } else {
      profileName.clear();
    }
  } catch (...) {
    xformHandle = 0;
  }
  if (xformHandle != 0) describe();
  loaded = true;
}

void ImaICCXForm::loadOnce() const {
  DroskMutexLock hold(&loadLock);
  // Tested under the lock: of two threads arriving together, one builds while the other waits and
  // then finds the work done. The cast lets the const queries do this late build.
  if (!loaded) const_cast<ImaICCXForm *>(this)->load();
}

bool ImaICCXForm::isValid() const {
  loadOnce();
  return valid;
}

std::int32_t ImaICCXForm::numInputChannels() const {
  loadOnce();
  return inputChannels;
}

std::int32_t ImaICCXForm::numOutputChannels() const {
  loadOnce();
  return outputChannels;
}

void ImaICCXForm::apply(ImaRectBuffer &input, ImaRectBuffer &output, double inputMaximum, double outputMaximum) const {
  using namespace ima_icc_xform;
  // The flag is read as it stands, so a transform made from a name and not yet queried throws here
  // even if its profile is good.
  if (!valid)
    throw ImaError(153, "The ImaICCXForm used in an apply call does not contain a valid ICC xform", kImaICCXFormFile,
                   __LINE__);
  ImaICCThreadRegistration registration;
  // Both counts are checked before the library is given bare sample pointers: a 3-band output for
  // a transform with 4 output channels stops here.
  checkBands(input.getDataOrg()->numBands, inputChannels, "The input to an ICC apply function has ", "expects");
  checkBands(output.getDataOrg()->numBands, outputChannels, "The output of an ICC apply function has ", "produces");
  const JxImageLayout in = layoutOf(input, inputMaximum, 153);
  const JxImageLayout out = layoutOf(output, outputMaximum, 603);
  const JxStatus status = JxEvaluate(xformHandle, &in, &out, nullptr, nullptr);
  if (status != 0)
    throw ImaError(153, "Error occurred in calling JxEvaluate.  The tamsor error code is " + std::to_string(status),
                   kImaICCXFormFile, __LINE__);
}

// Only the form writeICCXForm writes is taken. The raw-handle form ("pt")
// would hand a number from the text to the library as a transform, so it
// fails the stream like any other unknown form.
void ImaICCXForm::read(std::istream &stream) {
  using namespace ima_icc_xform;
  ImaICCThreadRegistration registration;
  DroskMutexLock hold(&loadLock);
  try {
    // The old state goes before any parsing, so text that fails halfway leaves an unloaded
    // transform without a name, not the previous one.
    freeHandle();
    profileName.clear();
    sourceProfile.release();
    valid = false;
    loaded = false;
    stream >> std::ws;
    // The word before the bracket is passed over unchecked, within 1048576 characters so that text
    // without a bracket cannot hold the reader for long.
    stream.ignore(kMostSkipped, '[');
    stream >> std::ws;
    if (stream.peek() != 'p') {
      stream.setstate(std::ios::failbit);
      return;
    }
    stream.get();
    if (stream.peek() != 'r') {
      stream.setstate(std::ios::failbit);
      return;
    }
    stream.ignore(kMostSkipped, '"');
    std::string name;
    // The closing quote, the end of the text or 1023 characters end the name, and the skip to '='
    // passes over what is left. From [prof = "a.icc", style = 1, type = 2] come a.icc, 1 and 2.
    while (name.size() < static_cast<std::size_t>(kMostNameCharacters) && stream.peek() != '"' &&
           stream.peek() != std::char_traits<char>::eof())
      name += static_cast<char>(stream.get());
    stream.ignore(kMostSkipped, '=');
    std::int32_t styleRead = 0, typeRead = 0;
    stream >> styleRead;
    stream.ignore(kMostSkipped, '=');
    stream >> typeRead;
    // One test covers both numbers, because a stream that failed on the style also fails on the
    // type.
    if (!stream) return;
    const std::u16string wide = drosk_platform::wideFromNarrow(name);
    // The profile opened to check the name is the one the transform is
    // built from. A name outside the install folder is not opened: it
    // reads as a profile that is not there.
    const ConstDroskSmartPtr<ImaICCProfile> opened(
        imaProfileNameFromTextIsInside(wide) ? new ImaICCProfile(wide) : nullptr);
    if (!opened.isNull() && opened->loaded) {
      profileName = wide;
      style = styleRead;
      type = typeRead;
      sourceProfile = opened;
    } else {
      settleInvalid(std::u16string());
    }
    // Takes the ']' that writeICCXForm puts directly after the type.
    stream.get();
  } catch (...) {
    settleInvalid(u"NULL");
    throw;
  }
}

void readICCXForm(std::istream &stream, ImaICCXForm &xform) { xform.read(stream); }

void writeICCXForm(std::ostream &stream, const ConstDroskSmartPtr<ImaICCXForm> &xform) {
  if (xform.isNull()) {
    stream << "NULL";
    return;
  }
  stream << "ICCXForm[prof = \"" << narrowFromWide(xform->profileName, '?') << "\", style = " << xform->style
         << ", type = " << xform->type << ']';
}

void readICCXFormPointer(std::istream &stream, ConstDroskSmartPtr<ImaICCXForm> &xform) {
  xform.release();
  stream >> std::ws;
  // The first letter tells the two written forms apart, since the other starts with 'I'. Text that
  // ends inside the word makes the read of 4 characters fail, which the test below catches.
  if (stream.peek() == 'N') {
    char text[4] = {};
    stream.read(text, 4);
    if (!stream || std::string(text, 4) != "NULL") stream.setstate(std::ios::failbit);
    return;
  }
  DroskSmartPtr<ImaICCXForm> made(new ImaICCXForm());
  made->read(stream);
  // A failed read need not throw, so the stream is asked; otherwise the pointer stays empty from
  // the release at the top.
  if (stream) xform = made;
}

void writeAttributeValue(std::ostream &stream, const ConstDroskSmartPtr<ImaICCXForm> &value) {
  writeICCXForm(stream, value);
}

void readAttributeValue(std::istream &stream, ConstDroskSmartPtr<ImaICCXForm> &value) {
  readICCXFormPointer(stream, value);
}
