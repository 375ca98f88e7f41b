// The parameter file of the de-render and re-render capabilities: a key, a
// version and the profile file a transform is made from. Reading a file
// also makes the side's process-wide transform from its profile when none
// exists yet. Byte image: key, NUL, version, NUL, profile, NUL.
//
// `Names` gives the side's texts (OrvDeRenderNames), `Transform` its
// transform class.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <sstream>
#include <string>

#include "DroskPlatform.h"
#include "OrvDPI.h"
#include "ParameterReader.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvRenderName.h"

template <class Names, class Transform>
class OrvRenderProfileDpi : public OrvDPI {
 public:
  // A file holds at most this many bytes.
  static constexpr std::size_t kMostFileBytes = 1024;

  OrvRenderProfileDpi() = default;
  // Reads the file, then makes the transform from its profile; a failure
  // of either becomes the status.
  explicit OrvRenderProfileDpi(const std::string &path) {
    OrvErrorPtr status = readAscii(path);
    if (status == orvNoError) {
      DroskSmartPtr<Transform> transform;
      status = Transform::instance(transform, profile);
    }
    setStatus(status);
  }
  OrvRenderProfileDpi(const OrvRenderProfileDpi &other)
      : OrvDPI(other), dpiKey(other.dpiKey), version(other.version), profile(other.profile) {
    setStatus(other.getError());
  }

  // Lines of "name = value"; "key", "version" and "profile" are taken (a
  // later line wins), other names passed over. The profile names a file in
  // the parameter file's own folder.
  OrvErrorPtr readAscii(const std::string &path) {
    const std::string function = orvRenderName<Names>("Dpi::readAscii");
    return orvGuard({function.c_str(), source(), __LINE__}, [&]() -> OrvErrorPtr {
      const auto fail = [&](const std::string &message) {
        return OrvError::createFromString(301, function.c_str(), message, source(), __LINE__);
      };
      drosk_platform::File file;
      if (!file.open(path, "rb")) return fail("Can't open '" + path + "'.");
      char bytes[kMostFileBytes + 1];
      const std::size_t count = file.read(bytes, sizeof bytes);
      if (count > kMostFileBytes) return fail("The mapping DPI file, '" + path + "', is too large.");
      if (count == 0 || file.errorIndicator() != 0) return fail("Can't read '" + path + "'.");
      std::istringstream stream(std::string(bytes, count));
      char line[ParameterReader::kLineBufferSize];
      char name[ParameterReader::kLineBufferSize];
      char value[ParameterReader::kLineBufferSize];
      for (int lineCount = 1;; ++lineCount) {
        const std::string where = "Error on line " + std::to_string(lineCount) + " in '" + path + "'.";
        stream.getline(line, sizeof line);
        if (stream.bad()) return fail(where + " Bad stream status.");
        if (stream.fail()) {
          if (stream.eof()) return orvNoError;
          // The first 255 characters of an overlong line are passed over.
          stream.clear();
          continue;
        }
        if (line[0] == '\0' || line[0] == '#' || line[0] == '*' || line[0] == '\r' || line[0] == '\n') {
          if (stream.eof()) return orvNoError;
          continue;
        }
        if (std::sscanf(line, "%255s = %255s", name, value) != 2)
          return fail(where + " Format is not 'paramName = paramValue'");
        if (std::strcmp(name, "key") == 0) dpiKey = value;
        if (std::strcmp(name, "version") == 0) version = value;
        if (std::strcmp(name, "profile") == 0) {
          if (!insideFolder(value)) return fail(where + " The profile must name a file in the parameter folder.");
          profile = folderOf(path) + value;
        }
        if (stream.eof()) return orvNoError;
      }
    });
  }

  std::ostream &print(std::ostream &stream) override {
    stream << "# " << orvRenderName<Names>("Dpi") << ":\n";
    stream << "key = " << dpiKey << "\n";
    stream << "version = " << version << "\n";
    return stream << Names::paramsHeading << "\n profile = " << profile << "\n";
  }

  OrvErrorPtr copyToBytes(void *bytes) override {
    if (bytes == nullptr) return nullBuffer("Dpi::copyToBytes");
    char *out = static_cast<char *>(bytes);
    for (const std::string *text : {&dpiKey, &version, &profile}) {
      std::memcpy(out, text->c_str(), text->size() + 1);
      out += text->size() + 1;
    }
    return orvNoError;
  }

  OrvErrorPtr initializeFromBytes(const void *bytes) override {
    if (bytes == nullptr) return nullBuffer("Dpi::initializeFromBytes");
    const char *in = static_cast<const char *>(bytes);
    for (std::string *text : {&dpiKey, &version, &profile}) {
      *text = in;
      in += text->size() + 1;
    }
    return orvNoError;
  }

  std::uint32_t byteSize() override {
    return static_cast<std::uint32_t>(dpiKey.size() + version.size() + profile.size() + 3);
  }

  std::string dpiKey;
  std::string version;
  std::string profile;

 private:
  static const char *source() {
    static const std::string text = orvRenderSource<Names>("Dpi");
    return text.c_str();
  }

  OrvErrorPtr nullBuffer(const char *rest) {
    return OrvError::createFromString(105, orvRenderName<Names>(rest).c_str(), "pBytes parameter is NULL", source(),
                                      __LINE__);
  }

  // The path up to and including its last separator; nothing without one.
  static std::string folderOf(const std::string &path) {
    const std::size_t last = path.find_last_of("\\/");
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
  }

  // A profile is looked for only in the parameter file's folder and below:
  // no root, no drive, no step up.
  static bool insideFolder(const std::string &value) {
    if (value.empty() || value[0] == '\\' || value[0] == '/' || value.find(':') != std::string::npos) return false;
    std::size_t start = 0;
    while (start <= value.size()) {
      const std::size_t end = value.find_first_of("\\/", start);
      const std::string part = value.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (part == "..") return false;
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return true;
  }
};
