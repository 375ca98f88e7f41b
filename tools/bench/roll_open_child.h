// The child's side of korvel-hostile-open: one pf_open of a roll folder, in a
// process of its own, through the library named on its command line.
#pragma once

#include <filesystem>

namespace korvel::bench {

// The files a child leaves in its result folder.
inline constexpr const char *kReplyFile = "reply.json";
inline constexpr const char *kOpenSecondsFile = "open_seconds";

// Loads `library` with dlopen, opens `roll` with the resource and work
// folders as the application does, and writes into `result` the reply as it
// came, the seconds pf_open took and a copy of every scan's cache sample
// (scan_NNN.npy, taken before pf_close cleans the work folder). Returns the
// process's exit code: 0 once the reply is written, else 1 with the reason
// on standard error.
int open_roll_child(const std::filesystem::path &library, const std::filesystem::path &resources,
                    const std::filesystem::path &roll, const std::filesystem::path &work,
                    const std::filesystem::path &result);

}  // namespace korvel::bench
