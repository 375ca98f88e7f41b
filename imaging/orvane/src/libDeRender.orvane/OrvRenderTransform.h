// What the de-render and re-render transforms share: one process-wide
// object per class, made from a profile file on the first `instance` call
// and kept until `releaseInstance`. `Derived` names its class through
// `kClassName` ("OrvDeRender"); each class has its own lock and singleton.
//
// The object is published only once it is complete: a failed first call
// leaves no object behind, and the next call tries the profile again.
// `releaseInstance` takes the same lock, so it never meets an object being
// built.
#pragma once

#include <new>
#include <string>

#include "DroskMutex.h"
#include "DroskMutexLock.h"
#include "DroskProcessWide.h"
#include "DroskSmartPtr.h"
#include "ImaICCXForm.h"
#include "OrvTCMS.h"
#include "orvNoError.h"

// The library's text for a status, for the 401 errors.
std::string orvTamsorText(JxStatus status);

template <class Derived>
class OrvRenderTransform : public OrvTCMS {
 public:
  // The process-wide object; `profilePath` counts only on the call that
  // makes it.
  static OrvErrorPtr instance(DroskSmartPtr<Derived> &result, const std::string &profilePath) {
    const std::string function = std::string(Derived::kClassName) + "::instance";
    Shared &shared = state.get();
    DroskMutexLock hold(&shared.lock);
    if (!shared.singleton) {
      try {
        Derived *made = new (std::nothrow) Derived();
        if (made == nullptr)
          return OrvError::createFromString(202, function.c_str(),
                                            std::string("Failed in 'new ") + Derived::kClassName + "'.",
                                            kOrvColorSpaceFile, __LINE__);
        DroskSmartPtr<Derived> object(made);
        if (OrvErrorPtr failed = object->load(function, profilePath); failed != orvNoError) return failed;
        shared.singleton = object;
      } catch (...) {
        return OrvError::create(1, function.c_str(), "Caught exception.", kOrvColorSpaceFile, __LINE__);
      }
    }
    result = shared.singleton;
    return orvNoError;
  }

  static void releaseInstance() {
    Shared &shared = state.get();
    DroskMutexLock hold(&shared.lock);
    if (!shared.singleton) return;
    {
      DroskMutexLock held(&shared.singleton->xformLock);
      shared.singleton->xform = DroskSmartPtr<ImaICCXForm>();
    }
    shared.singleton = DroskSmartPtr<Derived>();
  }

  // The held transform wrapper; empty when there is none. Holders of the
  // object may ask while another thread releases the instance.
  DroskSmartPtr<ImaICCXForm> getXform() const {
    DroskMutexLock held(&xformLock);
    return xform;
  }

  ~OrvRenderTransform() override {
    if (profileHandle != 0) JxProfileFree(&profileHandle);
    if (joined) setStatus(terminateTCMS());
  }

  JxHandle profileHandle = 0;
  DroskSmartPtr<ImaICCXForm> xform;
  mutable DroskMutex xformLock;

 protected:
  OrvRenderTransform() = default;

 private:
  struct Shared {
    DroskMutex lock;
    DroskSmartPtr<Derived> singleton;
  };

  // Joins the library, loads the profile and takes its transform.
  OrvErrorPtr load(const std::string &function, const std::string &profilePath) {
    if (OrvErrorPtr failed = initializeTCMS(libraryHandle); failed != orvNoError) return failed;
    joined = true;
    if (const JxStatus status = JxProfileLoadProfile(libraryHandle, profilePath.c_str(), 0, &profileHandle);
        status != 0) {
      profileHandle = 0;
      return OrvError::createFromString(401, function.c_str(), orvTamsorText(status), kOrvColorSpaceFile, __LINE__);
    }
    JxHandle xformHandle = 0;
    if (const JxStatus status = JxXformGet(profileHandle, 1, 1, &xformHandle); status != 0)
      return OrvError::createFromString(401, function.c_str(), orvTamsorText(status), kOrvColorSpaceFile, __LINE__);
    ImaICCXForm *wrapper = new (std::nothrow) ImaICCXForm(xformHandle);
    if (wrapper == nullptr) {
      JxXformFree(&xformHandle);
      return OrvError::create(202, function.c_str(), "Failed in 'new ImaICCXForm'.", kOrvColorSpaceFile, __LINE__);
    }
    xform = wrapper;
    return orvNoError;
  }

  bool joined = false;
  static inline DroskProcessWide<Shared> state;
};
