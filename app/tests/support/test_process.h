// The process every application suite runs in: the offscreen platform, a
// private HOME with its configuration and cache folders, a resource folder,
// and the native library named on the command line (--native-library=<path>).
#pragma once

#include <vector>

namespace korvel::testing {

// Sets the process up and returns the arguments left for the test framework
// (ending with a null pointer, which the count leaves out).
std::vector<char *> prepareTestProcess(int argc, char **argv);

}  // namespace korvel::testing
