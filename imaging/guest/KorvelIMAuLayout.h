// The layout table of the imaging library: the field offsets and the
// addresses of global cells that the native library needs to read or write
// library objects in guest memory, by name, as this build lays them out.
//
// It is one exported array of constant data (names and values made with
// offsetof and addresses in the DLL itself), so it is valid in a freshly
// mapped image before any code has run. The array ends with a null name.
#pragma once

#include <cstdint>

struct KorvelLayoutEntry {
  const char *name;
  std::uint32_t value;
};

extern "C" const KorvelLayoutEntry KorvelIMAuLayout[];
