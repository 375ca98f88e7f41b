#include "IemFormatBattery.h"

#include <limits>
#include <string>

#include "OrvContrastAdjustCapabilityImpl.h"
#include "droskFormat.h"
#include "droskFormatSamples.h"

namespace iem_format_battery {

void addText(std::vector<std::uint8_t> &out, const std::string &text) {
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}

// The error's last line: "Function: <name>: <message>" (the lines before
// it carry the time the error was made).
std::string lastLineOf(const OrvErrorPtr &error) {
  if (error.isNull()) return "accepted";
  const std::string message = error->getMessage();
  const std::size_t end = message.rfind('\n');
  return end == std::string::npos ? message : message.substr(end + 1);
}

// Records the check refuses with a formatted text: points, and slopes that
// are negative, below the minimum, above the maximum or the largest float.
void addContrastChecks(std::vector<std::uint8_t> &out) {
  void (*const breaks[])(OrvContrastAdjustParams &) = {
      [](OrvContrastAdjustParams &p) { p.userInputMode = COMBINE_WITH_POINT, p.points = {{0, 0}, {-1, 70}}; },
      [](OrvContrastAdjustParams &p) { p.midpoint = {4096, -32768}; },
      [](OrvContrastAdjustParams &p) { p.lowInitialSlope = -3.5f; },
      [](OrvContrastAdjustParams &p) { p.highInitialSlope = 0.05f; },
      [](OrvContrastAdjustParams &p) { p.lowInitialSlope = 10.000001f; },
      [](OrvContrastAdjustParams &p) { p.highInitialSlope = std::numeric_limits<float>::max(); },
  };
  for (const auto broken : breaks) {
    OrvContrastAdjustParams params;
    broken(params);
    const OrvContrastAdjustCapabilityImpl impl(params);
    addText(out, lastLineOf(impl.getError()));
  }
}

}  // namespace iem_format_battery

std::vector<std::uint8_t> iemRunFormatBattery() {
  std::vector<std::uint8_t> out;
#define IEM_FORMAT_BATTERY_SAMPLE(format, ...) iem_format_battery::addText(out, droskFormat(format, __VA_ARGS__));
  DROSK_FORMAT_SAMPLES(IEM_FORMAT_BATTERY_SAMPLE)
#undef IEM_FORMAT_BATTERY_SAMPLE
#define IEM_FORMAT_BATTERY_UNFORMATTED(expected, format, ...) \
  iem_format_battery::addText(out, droskFormat(format, __VA_ARGS__));
  DROSK_FORMAT_UNFORMATTED(IEM_FORMAT_BATTERY_UNFORMATTED)
#undef IEM_FORMAT_BATTERY_UNFORMATTED
  iem_format_battery::addContrastChecks(out);
  return out;
}
