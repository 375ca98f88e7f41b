// Turns a stream name ("file:<path>", "mem:<capacity>", "http:<address>" or
// a bare path) and an access mode into a stream, optionally wrapped in a
// window that owns it. Callers only ever get usable streams: a failure gives
// null with the reason in the factory's error.
#pragma once

#include <string>

#include "DroskError.h"
#include "DroskStream.h"

class DroskStreamFactory {
 public:
  DroskStreamFactory();
  virtual ~DroskStreamFactory();

  // A new stream owned by the caller, or null.
  DroskStream *create(const std::u16string &specifier, const std::string &mode, bool window);
  const DroskError &getError() const { return error; }

  DroskError error;

 private:
  void fail(std::uint32_t code, const char *message, std::int32_t line);
};
