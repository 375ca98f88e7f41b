// The pieces of the byte images in which the engine's cache keeps
// parameter files: numbers as their bytes (little-endian on every build
// the engine runs on) and texts with their NUL, each advancing a cursor.
#pragma once

#include <cstring>
#include <string>

struct OrvPutBytes {
  template <class T>
  void operator()(unsigned char *&at, const T &value) const {
    std::memcpy(at, &value, sizeof value);
    at += sizeof value;
  }
};

struct OrvTakeBytes {
  template <class T>
  void operator()(const unsigned char *&at, T &value) const {
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
  }
};

// The text up to its NUL; the cursor moves past the NUL.
inline std::string orvTakeText(const unsigned char *&at) {
  std::string text(reinterpret_cast<const char *>(at));
  at += text.size() + 1;
  return text;
}
