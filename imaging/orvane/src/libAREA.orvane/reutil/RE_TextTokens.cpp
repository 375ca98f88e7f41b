#include "RE_TextTokens.h"

#include <charconv>
#include <exception>
#include <system_error>

namespace RE_TextTokensFile {

bool isBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

template <class T>
bool readNumber(std::istream &in, T &value) {
  std::string word;
  if (!RE_ReadWord(in, word, kRE_MaxWordLength)) return false;
  const char *begin = word.data();
  const char *end = begin + word.size();
  // from_chars takes no plus sign; the trainer's files may write one.
  if (begin != end && *begin == '+' && end - begin > 1 && begin[1] != '-' && begin[1] != '+') ++begin;
  T read{};
  const std::from_chars_result result = std::from_chars(begin, end, read);
  if (result.ec != std::errc() || result.ptr != end || begin == end) return false;
  value = read;
  return true;
}

}  // namespace RE_TextTokensFile

bool RE_ReadWord(std::istream &in, std::string &word, std::size_t maxLength) {
  word.clear();
  std::streambuf *buffer = in.rdbuf();
  if (buffer == nullptr || !in.good() || maxLength == 0) return false;
  using Traits = std::istream::traits_type;
  // The buffer is read directly, without the stream that would turn a
  // failed read into its bad state: a file buffer throws instead (a folder
  // named as a data file opens, then cannot be read).
  try {
    int c = buffer->sgetc();
    while (c != Traits::eof() && RE_TextTokensFile::isBlank(c)) c = buffer->snextc();
    while (c != Traits::eof() && !RE_TextTokensFile::isBlank(c) && word.size() < maxLength) {
      word.push_back(static_cast<char>(c));
      c = buffer->snextc();
    }
    if (c == Traits::eof()) in.setstate(std::ios::eofbit);
  } catch (const std::exception &) {
    word.clear();
    in.setstate(std::ios::badbit);
  }
  return !word.empty();
}

int RE_PeekByte(std::istream &in) {
  using Traits = std::istream::traits_type;
  std::streambuf *buffer = in.rdbuf();
  if (buffer == nullptr || !in.good()) return Traits::eof();
  try {
    return buffer->sgetc();
  } catch (const std::exception &) {
    in.setstate(std::ios::badbit);
    return Traits::eof();
  }
}

bool RE_ReadInteger(std::istream &in, std::int32_t &value) { return RE_TextTokensFile::readNumber(in, value); }

bool RE_ReadReal(std::istream &in, double &value) { return RE_TextTokensFile::readNumber(in, value); }

bool RE_ReadReals(std::istream &in, std::uint64_t count, std::vector<double> &values) {
  values.clear();
  for (std::uint64_t i = 0; i < count; ++i) {
    double v = 0.0;
    if (!RE_ReadReal(in, v)) return false;
    values.push_back(v);
  }
  return true;
}
