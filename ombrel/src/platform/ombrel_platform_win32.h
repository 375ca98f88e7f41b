// Start and end of the Windows runtime layer, run by the DLL's entry point.
#pragma once

namespace ombrel::platform {

// Makes the library's heap; false when Windows has none to give.
bool start_runtime();
// Gives the heap back when the process lets the DLL go.
void stop_runtime();

}  // namespace ombrel::platform
