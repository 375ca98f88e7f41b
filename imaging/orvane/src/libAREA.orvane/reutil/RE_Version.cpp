/*
 * Keeps the single version record and hands it out by reference.
 */
#include "RE_Version.h"

#include "DroskProcessWide.h"

namespace RE_VersionFile {
DroskProcessWide<RE_Version> record;
}  // namespace RE_VersionFile

const RE_Version &RE_Version::get() { return RE_VersionFile::record.get(); }
