#include "errorHeaderText.h"

#include "DroskPlatform.h"

std::string errorHeaderText(const char *kind, const std::string &component, std::int32_t code,
                            const std::string &file, std::int32_t line, std::int64_t time) {
  return std::string(kind) + " - " + component + ":" + std::to_string(code) + ", " + file + " line " +
         std::to_string(line) + "  " + drosk_platform::calendarTimeText(time).substr(0, 24);
}
