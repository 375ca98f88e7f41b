// What opening a raw ended with, for tests that hold an edited raw's
// picture against another's, or its failure's text against the one due.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "failure.h"
#include "raw_decode.h"

namespace korvel::testing {

// The picture's samples, or the failure's text.
struct RawEnding {
  std::optional<std::vector<std::uint16_t>> samples;
  std::string text;
};

inline RawEnding raw_ending(const std::filesystem::path &path) {
  try {
    const DecodedRaw raw = raw_folder_decode_raw(path);
    const std::uint16_t *data = raw.image.data;
    return {std::vector<std::uint16_t>(data, data + raw.image.rows * raw.image.columns * raw.image.channels), ""};
  } catch (const Failure &failure) {
    return {std::nullopt, failure.what()};
  }
}

}  // namespace korvel::testing
