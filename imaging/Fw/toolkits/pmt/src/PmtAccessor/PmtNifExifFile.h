// An Exif JPEG file opened through the Exif library's handle functions, as
// the Exif accessor sees it. The handle stays its owner's: this only
// reads and writes through it.
#pragma once

#include "NIFExifTypes.h"
#include "PmtExifFile.h"

class PmtNifExifFile : public PmtExifFile {
 public:
  explicit PmtNifExifFile(NIFExifHandle *handle) : mHandle(handle) {}

  std::int32_t getTag(std::int32_t location, std::uint32_t tag, PmtExifTagEntry &entry) override;
  std::int32_t setTag(const PmtExifTagEntry &entry) override;
  std::int32_t hasAudio(bool &present) override;
  std::int32_t getAudioSize(std::int32_t &size) override;
  std::int32_t readAudio(unsigned char *buffer, std::int32_t length, std::int32_t &done) override;
  std::int32_t writeAudio(const unsigned char *data, std::int32_t length, std::int32_t &done) override;
  std::int32_t getQuantTables(std::array<std::vector<std::uint16_t>, 4> &tables) override;

  NIFExifHandle *handle() const { return mHandle; }

 private:
  NIFExifHandle *mHandle;
};
