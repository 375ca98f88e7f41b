// The base of the render transforms: joins the creating thread to the
// colour-management library for the life of the object.
#pragma once

#include "OrvObject.h"
#include "TamsorCms.h"

class OrvTCMS : public OrvObject {
 public:
  // Joins the process-wide use of the library, registers the calling
  // thread and stores the library handle: two joins and one registration,
  // which terminateTCMS balances on the same thread. A failed call leaves
  // nothing joined. 402 when the library refuses.
  static OrvErrorPtr initializeTCMS(JxHandle &handle);
  // 402 when the calling thread holds no registration.
  static OrvErrorPtr terminateTCMS();

  // 0 until initializeTCMS has stored it.
  JxHandle libraryHandle = 0;
};

// The module every error of the render transforms names.
inline constexpr const char *kOrvColorSpaceFile = "src\\libDeRender.orvane\\OrvColorSpace";
