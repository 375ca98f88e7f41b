// Real cameras' raw files as metadata tools keep them for their own tests:
// every box, directory and maker note as the camera wrote it, the picture
// data taken out. Tests make them whole with data of their own, so that
// every rule the road holds a maker's header to is tried on real headers.
//
// They come from Debian's source packages of those tools (which ones in
// tools/README.md); scripts/setup fetches them into a cache outside any
// clone, and nothing of them is kept in the repository.
#pragma once

#include <filesystem>
#include <string>

namespace korvel::synthetic {

// Where the file `file` of the source package `package` lies in the cache:
// <cache>/camera-headers/<package>/<file>, the cache being KORVEL_CACHE_DIR
// (default /var/cache/korvel); KORVEL_CAMERA_HEADERS names a folder of such
// package folders instead.
std::filesystem::path camera_header_path(const std::string &package, const std::string &file);

}  // namespace korvel::synthetic
