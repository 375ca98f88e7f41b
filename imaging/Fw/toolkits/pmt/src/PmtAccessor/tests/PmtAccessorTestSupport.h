// Shared by the accessor suites: temporary files, the first error of an
// action, and the message part of a toolkit error.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "PmtError.h"
#include "PmtFreshProcess.h"

namespace pmt_accessor_test_support {

inline std::filesystem::path temporaryPath(const std::string &name) {
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "pmt_accessor_tests";
  std::filesystem::create_directories(folder);
  return folder / name;
}

inline std::filesystem::path writeText(const std::string &name, const std::string &text) {
  const std::filesystem::path path = temporaryPath(name);
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// The text after the generated description's line feed.
inline std::string messageOf(const PmtError &error) {
  const std::string description = error.getDescription();
  const std::size_t feed = description.find('\n');
  return feed == std::string::npos ? std::string() : description.substr(feed + 1);
}

// The body in a process started afresh (the process-wide table and
// dictionaries start empty), whatever ran before it in this one.
inline void inOwnProcess(const std::function<void()> &body) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  pmtInFreshProcess(body);
  GTEST_FLAG_SET(death_test_style, style);
}

struct Raised {
  bool raised = false;
  std::int32_t code = 0;
  std::string message;
};

inline Raised pmtErrorOf(const std::function<void()> &action) {
  Raised out;
  try {
    action();
  } catch (const PmtError &error) {
    out.raised = true;
    out.code = error.code;
    out.message = messageOf(error);
  }
  return out;
}

}  // namespace pmt_accessor_test_support
