// The cached flags of the process settings: kept in step with the settings'
// texts by their callbacks and by DroskEnv's setters, written under the
// settings lock and read by the pixel code without any lock. Constant
// data, so they hold their start values before anything has run.
#pragma once

#include <atomic>
#include <cstdint>

struct DroskEnvFlags {
  static std::atomic<bool> optimization;
  static std::atomic<bool> integerKernel;
  static std::atomic<bool> intelJpeg;
  static std::atomic<bool> tiffMemMap;
  static std::atomic<bool> disableThumbnail;
  // 0 ignore metadata, 1 trust metadata, 2 reject metadata.
  static std::atomic<std::int32_t> exifValidation;
  static std::atomic<bool> intelMmx;
  // Files are opened by their wide names.
  static std::atomic<bool> wideFileNames;
  // Kept for callers that ask; nothing in the library's own code reads them.
  static std::atomic<bool> znTiff;
  // Feature bit 15 (conditional moves) of the processor identification.
  static std::atomic<bool> conditionalMoves;
  static std::atomic<std::int32_t> osMajorVersion;
  static std::atomic<std::int32_t> osMinorVersion;
  static std::atomic<std::int32_t> osRevision;
};
