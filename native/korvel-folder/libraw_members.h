// Members the decoder keeps to itself that the road must reach: the loader
// its open chose and the directories it parsed. A class derived from the
// decoder's may name its protected members, and reach them so on any of
// the decoder's objects: the road's own objects stay plain LibRaw ones.
#pragma once

#include <libraw/libraw.h>

namespace korvel {

struct LibRawMembers : LibRaw {
  using Loader = void (LibRaw::*)();
  using Directories = tiff_ifd_t[LIBRAW_IFD_MAXCOUNT];

  static Loader &loader(LibRaw &raw) { return raw.*&LibRawMembers::load_raw; }
  static Directories &directories(LibRaw &raw) { return raw.*&LibRawMembers::tiff_ifd; }
};

}  // namespace korvel
