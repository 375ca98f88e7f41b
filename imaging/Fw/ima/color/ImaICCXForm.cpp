#include "ImaICCXForm.h"

#include "DroskMutexLock.h"
#include "DroskPlatform.h"
#include "DroskSmartPtr.h"
#include "ImaICCInitializer.h"
#include "ImaICCProfile.h"

namespace ima_icc_xform {

// Registers the calling thread for the life of a scope.
class ThreadRegistration {
 public:
  ThreadRegistration() { ImaICCInitializer::initializeThread(); }
  ThreadRegistration(const ThreadRegistration &) = delete;
  ThreadRegistration &operator=(const ThreadRegistration &) = delete;
  // Balanced by construction, so the unmatched-call error cannot arise.
  ~ThreadRegistration() {
    try {
      ImaICCInitializer::terminateThread();
    } catch (...) {
    }
  }
};

}  // namespace ima_icc_xform

ImaICCXForm::ImaICCXForm() { ImaICCInitializer::acquire(); }

ImaICCXForm::ImaICCXForm(JxHandle handle) : xformHandle(handle), loaded(true) {
  ImaICCInitializer::acquire();
  ima_icc_xform::ThreadRegistration registration;
  if (xformHandle != 0) describe();
}

ImaICCXForm::ImaICCXForm(const char *name, std::int32_t style, std::int32_t type)
    : ImaICCXForm(drosk_platform::wideFromNarrow(name != nullptr ? name : ""), style, type) {}

ImaICCXForm::ImaICCXForm(const std::string &name, std::int32_t style, std::int32_t type)
    : ImaICCXForm(drosk_platform::wideFromNarrow(name), style, type) {}

ImaICCXForm::ImaICCXForm(const std::u16string &name, std::int32_t styleValue, std::int32_t typeValue)
    : profileName(name), style(styleValue), type(typeValue) {
  ImaICCInitializer::acquire();
}

ImaICCXForm::ImaICCXForm(const ImaICCXForm &other) : ImaICCXForm() { *this = other; }

ImaICCXForm &ImaICCXForm::operator=(const ImaICCXForm &other) {
  if (&other == this) return *this;
  ima_icc_xform::ThreadRegistration registration;
  DroskMutexLock hold(&loadLock);
  freeHandle();
  profileName = other.profileName;
  style = other.style;
  type = other.type;
  valid = false;
  loaded = false;
  return *this;
}

ImaICCXForm::~ImaICCXForm() {
  try {
    if (xformHandle != 0) {
      ima_icc_xform::ThreadRegistration registration;
      freeHandle();
    }
  } catch (...) {
    // A destructor cannot report; the handle is lost at worst.
  }
  ImaICCInitializer::release();
}

void ImaICCXForm::freeHandle() {
  if (xformHandle != 0) JxXformFree(&xformHandle);
  xformHandle = 0;
}

void ImaICCXForm::describe() {
  JxXformGetDesc(xformHandle, &description);
  valid = JxXformGetChannels(xformHandle, &inputChannels, &outputChannels) == 0;
}

// A profile that cannot be opened leaves the transform invalid with an
// empty name; it is not tried again.
void ImaICCXForm::load() {
  ima_icc_xform::ThreadRegistration registration;
  try {
    DroskSmartPtr<ImaICCProfile> profile(new ImaICCProfile(profileName));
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
