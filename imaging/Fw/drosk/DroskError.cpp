/*
 * Fills, copies and extends an error whose message is made late: the constructor with arguments
 * leaves it empty, and the first getMessage builds a header text from the other fields. what,
 * print, appendMessage and setContext all go through getMessage, so they include that header even
 * if nobody asked for it before.
 */
#include "DroskError.h"

#include <ostream>

#include "DroskMutex.h"
#include "DroskMutexLock.h"
#include "DroskPlatform.h"
#include "DroskProcessWide.h"
#include "errorHeaderText.h"

namespace drosk_error {

// Concurrent first calls of getMessage on one shared error store one text.
DroskProcessWide<DroskMutex> messageLock;

}  // namespace drosk_error

DroskError::DroskError()
    : component("DroskError"),
      code(0),
      line(0),
      time(drosk_platform::calendarTimeNow()),
      message("Uninitialized DroskError object."),
      valid(0),
      refCount(0) {}

DroskError::DroskError(const std::string &component_, std::uint32_t code_, const std::string &file_,
                       std::int32_t line_)
    : component(component_),
      code(code_),
      line(line_),
      file(file_),
      time(drosk_platform::calendarTimeNow()),
      valid(1),
      refCount(0) {}

// The copy keeps the original's time, but its count starts at 0 because no handle points at it
// yet.
DroskError::DroskError(const DroskError &other)
    : std::exception(other),
      component(other.component),
      code(other.code),
      line(other.line),
      file(other.file),
      time(other.time),
      message(other.message),
      valid(other.valid),
      refCount(0) {}

// refCount is left out: it counts the handles to this object, which an assignment does not change.
DroskError &DroskError::operator=(const DroskError &other) {
  if (this == &other) return *this;
  code = other.code;
  line = other.line;
  time = other.time;
  component = other.component;
  file = other.file;
  message = other.message;
  valid = other.valid;
  return *this;
}

DroskError::~DroskError() = default;

const char *DroskError::what() const noexcept { return getMessage(); }

const char *DroskError::getMessage() const {
  if (message.empty()) {
    const std::string built =
        errorHeaderText("DroskError", component, static_cast<std::int32_t>(code), file, line, time);
    DroskMutexLock lock(&drosk_error::messageLock.get());
    if (message.empty()) message = built;
  }
  // The pointer is good until the message is next changed.
  return message.c_str();
}

// Null or empty text empties the message, so the next getMessage builds the header text anew.
void DroskError::setMessage(const char *text) { message = text == nullptr ? "" : text; }
void DroskError::setMessage(const std::string &text) { message = text; }

void DroskError::appendMessage(const char *text) { appendMessage(std::string(text == nullptr ? "" : text)); }

void DroskError::appendMessage(const std::string &text) {
  std::string current = getMessage();
  if (!current.empty()) current += '\n';
  message = current + text;
}

void DroskError::print(std::ostream &stream) const { stream << getMessage(); }

void DroskError::setContext(const char *function, const char *detail, const char *file_, std::int32_t line_) {
  const std::string previous = getMessage();
  message = std::string(file_ == nullptr ? "" : file_) + " Line " + std::to_string(line_) + "\nFunction: " +
            (function == nullptr ? "" : function) + ": " + (detail == nullptr ? "" : detail) + "{" + previous + "}";
}

void DroskError::setContext(const char *function, const char *file_, std::int32_t line_) {
  setContext(function, "", file_, line_);
}
