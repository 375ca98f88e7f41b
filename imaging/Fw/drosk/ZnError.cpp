#include "ZnError.h"

#include <string>

#include "DroskMutex.h"
#include "DroskMutexLock.h"
#include "DroskPlatform.h"
#include "DroskProcessWide.h"
#include "errorHeaderText.h"

namespace zn_error {

DroskProcessWide<DroskMutex> descriptionLock;

}  // namespace zn_error

ZnError::ZnError(const char *component_, std::int32_t code_, const char *file_, std::int32_t line_)
    : component(component_),
      code(code_),
      line(line_),
      file(file_),
      time(drosk_platform::calendarTimeNow()),
      valid(1),
      refCount(0) {}

ZnError::ZnError(const ZnError &other)
    : std::exception(other),
      component(other.component),
      code(other.code),
      line(other.line),
      file(other.file),
      time(other.time),
      description(other.description),
      valid(other.valid),
      refCount(0) {}

ZnError &ZnError::operator=(const ZnError &other) {
  if (this == &other) return *this;
  code = other.code;
  line = other.line;
  time = other.time;
  component = other.component;
  file = other.file;
  description = other.description;
  valid = other.valid;
  return *this;
}

ZnError::~ZnError() = default;

const char *ZnError::what() const noexcept { return getDescription(); }

const char *ZnError::getDescription() const {
  if (description.empty()) {
    const std::string built = errorHeaderText("ZnError", component.str(), code, file.str(), line, time);
    DroskMutexLock lock(&zn_error::descriptionLock.get());
    if (description.empty()) description = built;
  }
  return description.c_str();
}

void ZnError::setDescription(const char *text) { description = text; }
