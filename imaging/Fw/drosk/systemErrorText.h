// The thread's last system error as text.
#pragma once

#include <string>

// Empty when the last system error code is 0; otherwise "System Error <code>
// occurred: " and the system's message for the code (nothing after
// "occurred: " when the system has none).
std::string systemErrorText();
// "(system error code=<code>, <systemErrorText>)".
std::string systemErrorDetail();
