// Messages formatted printf-style, run alike by the host build and by the
// battery DLL: every sample of the library's formatter (the formatted ones,
// then the ones it leaves as they stand), then the message line of each
// contrast record the engine's check refuses. Each text is closed by a zero
// byte. Needs nothing of the DLL's start-up.
#pragma once

#include <cstdint>
#include <vector>

std::vector<std::uint8_t> iemRunFormatBattery();
