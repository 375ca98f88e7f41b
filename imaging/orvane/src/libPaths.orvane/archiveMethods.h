// What the archive path reads of each scene: the same flash and IX
// information as the slide paths.
#pragma once

#include <string>

#include "OrvError.h"
#include "OrvScene.h"
#include "cpMethods.h"

struct ArchivePath {
  // As getCpContext, but without an exception handler of its own: the
  // archive path catches for it.
  static void getArchiveContext(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, CpContext *context);
};

// The version text that the Sra and Fos dumps print: "01.05".
std::string makeVersion0105();
