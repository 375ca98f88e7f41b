// Entries of the base layer's byte streams: a stream made by the factory
// and a script of operations run on it, answered as a transcript, so that
// the DLL's streams (its network stream over the emulated process's
// internet calls among them) can be held against the host build's.
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DroskStreamFactory.h"
#include "DroskTextConversion.h"
#include "KorvelIMAuEntries.h"
#include "guestAnswerText.h"

namespace drosk_stream_guest_entries {

// The part of a stream error's message after its header line (which
// carries the time).
std::string detail(const DroskError &error) {
  const std::string message = error.getMessage();
  const std::size_t line = message.find('\n');
  return line == std::string::npos ? std::string() : message.substr(line + 1);
}

// " status <s>", and the error's code and detail when the status is not 0.
std::string outcome(const DroskStream &stream) {
  std::string text = " status " + std::to_string(stream.status());
  if (stream.status() != 0)
    text += " error " + std::to_string(stream.error().getCode()) + " " + detail(stream.error());
  return text;
}

constexpr char kDigits[] = "0123456789abcdef";

// Bytes as text, those outside printable ASCII as "\xNN"; more than 64 of
// them as the first and last 16 and the FNV-1a hash of all.
std::string shown(const char *bytes, std::int64_t n) {
  if (n > 64) {
    std::uint32_t hash = 2166136261u;
    for (std::int64_t i = 0; i < n; ++i) hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 16777619u;
    std::string hex;
    for (int shift = 28; shift >= 0; shift -= 4) hex.push_back(kDigits[(hash >> shift) & 15]);
    return shown(bytes, 16) + "..." + shown(bytes + n - 16, 16) + " fnv " + hex;
  }
  std::string text;
  for (std::int64_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x20 && c < 0x7F && c != '\\') text.push_back(static_cast<char>(c));
    else text += std::string("\\x") + kDigits[c >> 4] + kDigits[c & 15];
  }
  return text;
}

std::int64_t number(std::istringstream &words) {
  std::string word;
  words >> word;
  return std::strtoll(word.c_str(), nullptr, 10);
}

// One operation of the script on `stream`: its line of the transcript.
std::string run(DroskStream &stream, const std::string &operation, std::vector<std::unique_ptr<DroskStream>> &windows,
                DroskStream *&current) {
  std::istringstream words(operation);
  std::string op;
  words >> op;
  if (op == "read") {
    const std::int64_t count = number(words);
    std::vector<char> buffer(count > 0 && count < (1 << 24) ? static_cast<std::size_t>(count) : 1);
    void *where = nullptr;
    const std::int64_t got = stream.read(buffer.data(), count, &where);
    return "read " + std::to_string(count) + ": " + std::to_string(got) +
           (got > 0 && where == buffer.data() ? " [" + shown(buffer.data(), got) + "]" : "") + outcome(stream);
  }
  if (op == "write") {
    const std::int64_t count = number(words);
    const std::vector<char> bytes(count > 0 && count < (1 << 24) ? static_cast<std::size_t>(count) : 1, 'w');
    const std::int64_t written = stream.write(bytes.data(), count);
    return "write " + std::to_string(count) + ": " + std::to_string(written) + outcome(stream);
  }
  if (op == "tell") {
    std::int64_t position = -7;
    const std::int32_t result = stream.tell(&position);
    return "tell: " + std::to_string(result) + " at " + std::to_string(position) + outcome(stream);
  }
  if (op == "position") {
    const std::int64_t position = number(words);
    const std::int32_t result = stream.setPosition(position);
    return "position " + std::to_string(position) + ": " + std::to_string(result) + outcome(stream);
  }
  if (op == "seek") {
    const std::int64_t offset = number(words);
    const std::int64_t origin = number(words);
    const std::int32_t result = stream.seek(offset, static_cast<std::int32_t>(origin));
    return "seek " + std::to_string(offset) + " " + std::to_string(origin) + ": " + std::to_string(result) +
           outcome(stream);
  }
  if (op == "length") {
    const std::int64_t length = stream.length();
    return "length: " + std::to_string(length) + outcome(stream);
  }
  if (op == "window") {
    const std::int64_t offset = number(words);
    const std::int64_t length = number(words);
    DroskStream *window = stream.createProxy(offset, length);
    const std::string line = "window " + std::to_string(offset) + " " + std::to_string(length) + ": " +
                             (window == nullptr ? "null" + outcome(stream) : "made" + outcome(*window));
    if (window != nullptr) {
      windows.emplace_back(window);
      current = window;
    }
    return line;
  }
  return "unknown operation " + op;
}

}  // namespace drosk_stream_guest_entries

extern "C" {

std::uint32_t IMA_CDECL DroskStreamScriptText(const char *specifier, const char *mode, std::uint32_t window,
                                              const char *script, char *out, std::uint32_t size) {
  using namespace drosk_stream_guest_entries;
  return guestAnswer(out, size, [&] {
    DroskStreamFactory factory;
    const std::unique_ptr<DroskStream> stream(factory.create(wideFromNarrow(specifier), mode, window != 0));
    if (!stream)
      return "open: null error " + std::to_string(factory.getError().getCode()) + " " + detail(factory.getError()) +
             "\n";
    std::string text = "open:" + outcome(*stream) + "\n";
    // Windows made by the script go before the stream they look onto.
    std::vector<std::unique_ptr<DroskStream>> windows;
    DroskStream *current = stream.get();
    std::istringstream lines(script);
    for (std::string operation; std::getline(lines, operation, ';');)
      if (!operation.empty()) text += run(*current, operation, windows, current) + "\n";
    windows.clear();
    return text;
  });
}

}  // extern "C"
