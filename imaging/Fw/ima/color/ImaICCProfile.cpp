#include "ImaICCProfile.h"

#include "DroskPlatform.h"
#include "ImaICCInitializer.h"

ImaICCProfile::ImaICCProfile(const char *name)
    : ImaICCProfile(drosk_platform::wideFromNarrow(name != nullptr ? name : "")) {}

ImaICCProfile::ImaICCProfile(const std::u16string &name) : profileName(name) {
  ImaICCInitializer::acquire();
  load();
}

// A failed load leaves no handle behind, whatever the library set.
void ImaICCProfile::load() {
  ImaICCInitializer::initializeThread();
  try {
    loaded = JxProfileLoadProfileW(ImaICCInitializer::context(), profileName.c_str(), 0, &profileHandle) == 0;
  } catch (...) {
    loaded = false;
  }
  if (!loaded && profileHandle != 0) {
    JxProfileFree(&profileHandle);
    profileHandle = 0;
  }
  ImaICCInitializer::terminateThread();
}

ImaICCProfile::~ImaICCProfile() {
  if (loaded) {
    try {
      ImaICCInitializer::initializeThread();
      JxProfileFree(&profileHandle);
      ImaICCInitializer::terminateThread();
    } catch (...) {
      // A destructor cannot report; the handle is lost at worst.
    }
  }
  ImaICCInitializer::release();
}
