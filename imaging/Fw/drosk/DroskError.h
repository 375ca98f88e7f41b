// The imaging library's exception: which component raised it, a numeric
// code, the source file and line, the time, and a message built on first
// demand. Catch sites add context and throw it on; sites that return an
// error instead hold it in a DroskErrorRef, whose count lives in the error.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

class DroskError : public std::exception {
 public:
  // Component "DroskError", code 0, message "Uninitialized DroskError object.".
  DroskError();
  DroskError(const std::string &component, std::uint32_t code, const std::string &file, std::int32_t line);
  DroskError(const DroskError &other);
  DroskError &operator=(const DroskError &other);
  ~DroskError() override;

  const char *what() const noexcept override;
  // The message, built first when it is empty.
  virtual const char *getMessage() const;

  std::uint32_t getCode() const { return code; }
  std::int32_t getLine() const { return line; }
  const char *getFileName() const { return file.c_str(); }
  const std::string &getComponent() const { return component; }
  std::int64_t getTime() const { return time; }

  void setMessage(const char *text);
  void setMessage(const std::string &text);
  // The current message, a line break when it is not empty, and the text.
  void appendMessage(const char *text);
  void appendMessage(const std::string &text);
  void print(std::ostream &stream) const;
  // "<file> Line <line>\nFunction: <function>: <detail>{<previous message>}"
  void setContext(const char *function, const char *detail, const char *file, std::int32_t line);
  void setContext(const char *function, const char *file, std::int32_t line);

  // Fields in their order; the native library reads some of them in guest
  // objects through the library's layout table.
  std::string component;
  std::uint32_t code;
  std::int32_t line;
  std::string file;
  std::int64_t time;
  mutable std::string message;
  std::int32_t valid;
  // Only DroskErrorRef changes it, without atomics; never copied.
  std::int32_t refCount;
};
