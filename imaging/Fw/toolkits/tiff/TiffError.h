// The TIFF toolkit's exception: a code by area, the source line and file
// where it was raised, and the message.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

class TiffError : public std::exception {
 public:
  TiffError(std::int32_t code, const char *message, const char *file, std::int32_t line);
  TiffError(std::int32_t code, const std::string &message, const char *file, std::int32_t line);
  TiffError(const TiffError &) = default;
  TiffError &operator=(const TiffError &) = default;
  ~TiffError() override;

  const char *what() const noexcept override;
  virtual const char *getMessage() const noexcept;

  std::int32_t getCode() const { return code_; }
  std::int32_t getLine() const { return line_; }
  const std::string &getFile() const { return file_; }

 private:
  std::int32_t code_;
  std::int32_t line_;
  std::string file_;
  std::string message_;
};

// printf-style message text.
std::string tiffFormat(const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

#define TIFF_THROW(code, ...) throw TiffError((code), tiffFormat(__VA_ARGS__), __FILE__, __LINE__)
