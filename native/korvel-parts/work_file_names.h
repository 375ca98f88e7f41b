// The names the native library gives the files it writes in a work folder:
// what a clean-up of a work folder may know for the library's own.
#pragma once

#include <string_view>

namespace korvel {

// Whether a cut or an export leaves a file of this name behind (frames,
// thumbnails, the contact sheet, an export's archive), which the frame
// cutting of a folder of raws clears.
bool is_work_leftover(std::string_view name);

// Whether the library names a work file so: the scans' cache files
// (scan_NNN.npy, scan_NNN.jpg), "ribbon.npy", "preview.jpg", "ir_ribbon.npy",
// "ir_noise.npy", a ribbon being written, and the leftovers above.
bool is_work_file(std::string_view name);

}  // namespace korvel
