// The messages of the failures the network stream's internet layer reports
// (platform/wininet/KorvelInternet.h, in Windows' numbers), which neither
// the host's system messages nor those the emulated DLL gets hold: one text
// in both builds, naming what the server answered where the failure is its
// answer.
#pragma once

#include <cstdint>
#include <string>

// The message for `code`, with what `answer` gives (the status line the
// server last sent, or empty), asked only where the code stands for an
// answer; empty for a code that is not the internet layer's.
std::string internetErrorMessage(std::uint32_t code, std::string (*answer)());
