/*
 * Forwards the archive path's context reading to fillCpContext under its own function name, and
 * supplies one fixed version text.
 */
#include "archiveMethods.h"

namespace archive_methods {

const char *const kArchiveMethodsFile = "orvane/src/libPaths.orvane/archiveMethods";

}  // namespace archive_methods

void ArchivePath::getArchiveContext(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, CpContext *context) {
  error = fillCpContext(scene, context, "ArchivePath::getArchiveContext", archive_methods::kArchiveMethodsFile);
}

std::string makeVersion0105() { return "01.05"; }
