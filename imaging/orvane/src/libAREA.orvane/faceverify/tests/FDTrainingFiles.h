// Writes a face verifier training folder ("<folder>/S2/...") of designed
// tables and decoders, so the loader and the score can be checked against
// sums worked out by hand.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "FDS2Verifier.h"

struct FDTrainingDesign {
  // Code of pattern v at position p of attribute a.
  std::function<std::uint8_t(std::int32_t a, std::int32_t v, std::int32_t p)> code =
      [](std::int32_t, std::int32_t, std::int32_t) { return std::uint8_t{0}; };
  // Decoder entry k of attribute a.
  std::function<float(std::int32_t a, std::int32_t k)> decoder = [](std::int32_t, std::int32_t) { return 0.0f; };
  std::string attributeFile = "0";
};

inline std::filesystem::path fdTableFile(const std::filesystem::path &folder, std::int32_t a) {
  return folder / "S2" / ("hA" + std::to_string(a + 1));
}

inline std::filesystem::path fdDecoderFile(const std::filesystem::path &folder, std::int32_t a) {
  return folder / "S2" / ("decoderA" + std::to_string(a + 1));
}

inline void writeTrainingFiles(const std::filesystem::path &folder, const FDTrainingDesign &design) {
  std::filesystem::create_directories(folder / "S2");
  std::ofstream(folder / "S2" / "attributeFileL", std::ios::binary) << design.attributeFile;
  for (std::int32_t a = 0; a < FDS2Verifier::kAttributes; ++a) {
    const std::int32_t positions = FDS2Verifier::kPositions[static_cast<std::size_t>(a)];
    std::vector<char> bytes(static_cast<std::size_t>(FDS2Verifier::kPatterns * positions));
    for (std::int32_t v = 0; v < FDS2Verifier::kPatterns; ++v)
      for (std::int32_t p = 0; p < positions; ++p)
        bytes[static_cast<std::size_t>(v * positions + p)] = static_cast<char>(design.code(a, v, p));
    std::ofstream(fdTableFile(folder, a), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.precision(9);
    for (std::int32_t k = 0; k < FDS2Verifier::kDecoderLength; ++k) text << design.decoder(a, k) << (k % 8 == 7 ? "\n" : " ");
    std::ofstream(fdDecoderFile(folder, a), std::ios::binary) << text.str();
  }
}
