#include "systemErrorText.h"

#include "DroskPlatform.h"

std::string systemErrorText() {
  const std::uint32_t code = drosk_platform::lastErrorCode();
  if (code == 0) return std::string();
  return "System Error " + std::to_string(code) + " occurred: " + drosk_platform::errorMessageText(code);
}

std::string systemErrorDetail() {
  // Read once: building the text may itself change the last error.
  const std::uint32_t code = drosk_platform::lastErrorCode();
  const std::string text = systemErrorText();
  return "(system error code=" + std::to_string(static_cast<std::int32_t>(code)) + ", " + text + ")";
}
