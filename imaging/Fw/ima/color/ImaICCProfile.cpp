/*
 * Loads a profile by name or from memory and frees it again; each constructor takes a process-wide
 * use of the library that the destructor gives back. Both loaders run through one template, which
 * registers the thread and turns a loader's failure or throw into `loaded` being false.
 */
#include "ImaICCProfile.h"

#include "DroskPlatform.h"
#include "ImaICCInitializer.h"
#include "ImaICCThreadRegistration.h"

ImaICCProfile::ImaICCProfile(const char *name)
    : ImaICCProfile(drosk_platform::wideFromNarrow(name != nullptr ? name : "")) {}

ImaICCProfile::ImaICCProfile(const std::u16string &name) : profileName(name) {
  ImaICCInitializer::acquire();
  load([this](JxHandle context) { return JxProfileLoadProfileW(context, profileName.c_str(), 0, &profileHandle); });
}

ImaICCProfile::ImaICCProfile(const void *image) {
  ImaICCInitializer::acquire();
  load([this, image](JxHandle context) { return JxProfileLoadFromBuffer(context, image, &profileHandle); });
}

template <class Loader>
void ImaICCProfile::load(Loader loader) {
  ImaICCThreadRegistration registration;
  try {
    loaded = loader(ImaICCInitializer::context()) == 0;
  } catch (...) {
    loaded = false;
  }
  // The destructor frees only when `loaded` is true, so a handle set by a failing loader has to go
  // here.
  if (!loaded && profileHandle != 0) {
    JxProfileFree(&profileHandle);
    profileHandle = 0;
  }
}

ImaICCProfile::~ImaICCProfile() {
  if (loaded) {
    try {
      ImaICCThreadRegistration registration;
      JxProfileFree(&profileHandle);
    } catch (...) {
      // A destructor cannot report; the handle is lost at worst.
    }
  }
  // Comes after the registration's scope has closed, because the free above needs the library
  // running.
  ImaICCInitializer::release();
}
