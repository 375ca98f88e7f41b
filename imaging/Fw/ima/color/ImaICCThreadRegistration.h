// Registers the calling thread with the colour-management library for the
// life of a scope, so that every path out of a library call, a throw
// included, ends the registration.
#pragma once

#include "ImaICCInitializer.h"

class ImaICCThreadRegistration {
 public:
  ImaICCThreadRegistration() { ImaICCInitializer::initializeThread(); }
  ImaICCThreadRegistration(const ImaICCThreadRegistration &) = delete;
  ImaICCThreadRegistration &operator=(const ImaICCThreadRegistration &) = delete;
  // Balanced by construction, so the unmatched-call error cannot arise.
  ~ImaICCThreadRegistration() {
    try {
      ImaICCInitializer::terminateThread();
    } catch (...) {
    }
  }
};
