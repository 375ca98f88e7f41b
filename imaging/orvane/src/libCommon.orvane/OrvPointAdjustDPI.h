// The parameter file of a point-adjustment capability (black printing,
// neutral gamma, gain and offset) or of the noise filtering, which has the
// same shape: a key and a version of at most 31 characters and the member's
// record. Byte image: the key and the version in 32-byte fields, then the
// record's fields at their offsets, the gaps zero. `Member` names the member
// and its record; `Derived` is the parameter-file class itself.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>

#include "OrvDPI.h"
#include "ParameterReader.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPointAdjustName.h"
#include "orvPrintPointAdjust.h"
#include "orvReadTextFile.h"
#include "orvScanNumber.h"

template <class Member, class Derived>
class OrvPointAdjustDPI : public OrvDPI {
 public:
  using Params = typename Member::Params;
  static constexpr std::uint32_t kTextField = 32;

  OrvPointAdjustDPI() = default;
  // Reads the file; an error becomes the status, and what was read before
  // it stays.
  explicit OrvPointAdjustDPI(const std::string &path) { setStatus(readAscii(path)); }
  OrvPointAdjustDPI(const OrvPointAdjustDPI &other)
      : OrvDPI(), dpiKey(other.dpiKey), version(other.version), params(other.params) {
    setStatus(other.getError());
  }

  // "NAME = value" lines, names as written in upper case; "KEY" and
  // "VERSION" keep 31 characters, every record key sets its own field. A
  // value that does not begin with a number (or whose number no field of
  // its width holds) ends the read. 16-bit values beyond their range are
  // held at the nearest end.
  OrvErrorPtr readAscii(const std::string &path) {
    const std::string function = orvPointAdjustName<Member>("DPI::readAscii");
    return orvGuard({function.c_str(), source(), __LINE__}, [&]() -> OrvErrorPtr {
      const auto fail = [&](const std::string &message) {
        return OrvError::createFromString(301, function.c_str(), message, source(), __LINE__);
      };
      std::string text;
      switch (orvReadTextFile(path, text)) {
        case OrvTextFileStatus::read:
          break;
        case OrvTextFileStatus::noSize:
        case OrvTextFileStatus::cannotOpen:
          return fail("Can't open '" + path + "'.");
        case OrvTextFileStatus::tooLarge:
        case OrvTextFileStatus::cannotRead:
          return fail("Can't read parameters from '" + path + "'.");
      }
      std::istringstream stream(text);
      char line[ParameterReader::kLineBufferSize];
      char name[ParameterReader::kLineBufferSize];
      char value[ParameterReader::kLineBufferSize];
      for (int count = 0;;) {
        stream.getline(line, sizeof line);
        if (stream.bad()) return fail("Can't read parameters from '" + path + "'.");
        if (stream.fail()) {
          if (stream.eof()) return orvNoError;
          // The first 255 characters of an overlong line are dropped.
          stream.clear();
          continue;
        }
        ++count;
        const std::string badLine = "Error in line " + std::to_string(count) + " of '" + path + "' during " +
                                    orvPointAdjustName<Member>("DPI::readAscii");
        const char *start = line + std::strspn(line, " \t\r\v\f");
        if (*start != '\0' && *start != '#') {
          if (std::sscanf(start, "%255s = %255s", name, value) != 2 || !take(name, value)) return fail(badLine);
        }
        if (stream.eof()) return orvNoError;
      }
    });
  }

  std::ostream &print(std::ostream &stream) override {
    stream << orvPointAdjustName<Member>("DPI ");
    if (Member::addressInDump) stream << static_cast<const void *>(this) << " :\n";
    stream << "  Version " << version << " Key " << dpiKey << "\n";
    orvPrintPointAdjustParams(stream, orvPointAdjustName<Member>("Params:").c_str(), params);
    return stream << "\n";
  }

  OrvDPI *clone() override {
    try {
      return new (std::nothrow) Derived(static_cast<const Derived &>(*this));
    } catch (...) {
      return nullptr;
    }
  }

  OrvErrorPtr copyToBytes(void *bytes) override {
    if (bytes == nullptr) return nullBuffer("DPI::copyToBytes");
    unsigned char *out = static_cast<unsigned char *>(bytes);
    std::memset(out, 0, byteSize());
    std::memcpy(out, dpiKey.c_str(), std::min<std::size_t>(dpiKey.size(), kTextField - 1));
    std::memcpy(out + kTextField, version.c_str(), std::min<std::size_t>(version.size(), kTextField - 1));
    params.keyed([&](const char *, const char *, std::uint32_t offset, auto &field) {
      std::memcpy(out + 2 * kTextField + offset, &field, sizeof field);
    });
    return orvNoError;
  }

  OrvErrorPtr initializeFromBytes(const void *bytes) override {
    if (bytes == nullptr) return nullBuffer("DPI::initializeFromBytes");
    const char *in = static_cast<const char *>(bytes);
    dpiKey.assign(in, boundedLength(in, kTextField - 1));
    version.assign(in + kTextField, boundedLength(in + kTextField, kTextField - 1));
    params.keyed([&](const char *, const char *, std::uint32_t offset, auto &field) {
      std::memcpy(&field, in + 2 * kTextField + offset, sizeof field);
      if constexpr (sizeof(field) == 1) field = field != 0 ? 1 : 0;
    });
    return orvNoError;
  }

  std::uint32_t byteSize() override { return 2 * kTextField + Params::kByteSize; }

  std::string dpiKey;
  std::string version;
  Params params;

 private:
  // The text's length up to its NUL, at most `most`.
  static std::size_t boundedLength(const char *text, std::size_t most) {
    const void *end = std::memchr(text, '\0', most);
    return end == nullptr ? most : static_cast<std::size_t>(static_cast<const char *>(end) - text);
  }

  static const char *source() {
    static const std::string text = orvPointAdjustSource<Member>("DPI");
    return text.c_str();
  }

  OrvErrorPtr nullBuffer(const char *rest) {
    return OrvError::createFromString(105, orvPointAdjustName<Member>(rest).c_str(), "pBytes parameter is NULL",
                                      source(), __LINE__);
  }

  // False when the name is a key whose value does not read.
  bool take(const char *name, const char *value) {
    if (std::strcmp(name, "KEY") == 0) dpiKey.assign(value, boundedLength(value, kTextField - 1));
    if (std::strcmp(name, "VERSION") == 0) version.assign(value, boundedLength(value, kTextField - 1));
    bool read = true;
    params.keyed([&](const char *key, const char *, std::uint32_t, auto &field) {
      if (std::strcmp(name, key) != 0) return;
      using Field = std::remove_reference_t<decltype(field)>;
      if constexpr (std::is_floating_point_v<Field>) {
        read = orvScanNumber(value, field);
      } else {
        long number = 0;
        read = orvScanNumber(value, number);
        if (!read) return;
        if constexpr (sizeof(Field) == 1)
          field = number != 0 ? 1 : 0;
        else
          field = static_cast<Field>(number < -32768 ? -32768 : number > 32767 ? 32767 : number);
      }
    });
    return read;
  }
};
