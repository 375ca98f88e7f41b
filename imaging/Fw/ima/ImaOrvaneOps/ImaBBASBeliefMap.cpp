/*
 * Keeps belief bytes alive through a shared holder and gives maps a text form that survives a
 * reader skipping white space. The writer escapes the bytes such a reader would lose, and the
 * reader undoes this while filling a separate map that replaces the target only once complete. The
 * list operators are built on those for one map.
 */
#include "ImaBBASBeliefMap.h"

#include <cctype>

namespace ima_bbas_belief_map {

const char kEscape = '\\';
const char kHexDigits[] = "0123456789abcdef";

// Bytes that a reader skipping white space would lose, and the escape
// itself.
bool needsEscape(unsigned char byte) { return std::isspace(byte) != 0 || byte == kEscape; }

// Takes both cases although the writer uses lower case. The -1 is what lets the reader reject a
// malformed escape.
std::int32_t hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace ima_bbas_belief_map

ImaBBASBeliefMap::ImaBBASBeliefMap(std::int16_t width, std::int16_t height, unsigned char *data, bool ownsData,
                                   float weight)
    : width(width), height(height), data(data), ownsData(ownsData), weight(weight) {
  // The array deleter is given explicitly because shared_ptr<unsigned char> would otherwise use
  // plain delete on memory from new[].
  if (ownsData && data != nullptr) keeper.reset(data, std::default_delete<unsigned char[]>());
}

// The flag is cleared but the keeper is shared, so it is the keeper, not ownsData, that decides
// how long the bytes live.
ImaBBASBeliefMap::ImaBBASBeliefMap(const ImaBBASBeliefMap &other)
    : width(other.width),
      height(other.height),
      data(other.data),
      ownsData(false),
      weight(other.weight),
      keeper(other.keeper) {}

ImaBBASBeliefMap &ImaBBASBeliefMap::operator=(const ImaBBASBeliefMap &other) {
  width = other.width;
  height = other.height;
  data = other.data;
  ownsData = false;
  weight = other.weight;
  keeper = other.keeper;
  return *this;
}

ImaBBASBeliefMap::~ImaBBASBeliefMap() = default;

std::int32_t ImaBBASBeliefMap::byteCount() const {
  // Two negative sizes give 0 rather than a positive product. The largest count, 32767 x 32767 =
  // 1073676289, fits 32 bits.
  return width > 0 && height > 0 ? static_cast<std::int32_t>(width) * height : 0;
}

std::ostream &operator<<(std::ostream &stream, const ImaBBASBeliefMap &map) {
  stream << map.width << ' ' << map.height << ' ' << map.weight << ' ';
  const std::int32_t count = map.byteCount();
  for (std::int32_t i = 0; i < count; ++i) {
    if (i > 0) stream << ' ';
    const unsigned char byte = map.data != nullptr ? map.data[i] : 0;
    if (ima_bbas_belief_map::needsEscape(byte))
      stream << ima_bbas_belief_map::kEscape << ima_bbas_belief_map::kHexDigits[byte >> 4]
             << ima_bbas_belief_map::kHexDigits[byte & 15];
    else
      stream << static_cast<char>(byte);
  }
  return stream;
}

std::istream &operator>>(std::istream &stream, ImaBBASBeliefMap &map) {
  std::int16_t width = 0, height = 0;
  float weight = 0;
  if (!(stream >> width >> height >> weight)) return stream;
  ImaBBASBeliefMap read(width, height, nullptr, false, weight);
  const std::int32_t count = read.byteCount();
  if (count > 0) {
    read.keeper.reset(new unsigned char[static_cast<std::size_t>(count)], std::default_delete<unsigned char[]>());
    read.data = read.keeper.get();
  }
  for (std::int32_t i = 0; i < count; ++i) {
    char c = 0;
    if (!(stream >> c)) return stream;
    if (c == ima_bbas_belief_map::kEscape) {
      char high = 0, low = 0;
      // get() does not skip white space, unlike >>, so both digits must follow the backslash
      // directly.
      stream.get(high).get(low);
      if (!stream || ima_bbas_belief_map::hexValue(high) < 0 || ima_bbas_belief_map::hexValue(low) < 0) {
        stream.setstate(std::ios::failbit);
        return stream;
      }
      // "\5c" gives 5 * 16 + 12 = 92, the backslash itself.
      c = static_cast<char>(ima_bbas_belief_map::hexValue(high) * 16 + ima_bbas_belief_map::hexValue(low));
    }
    read.data[i] = static_cast<unsigned char>(c);
  }
  map = read;
  return stream;
}

std::ostream &operator<<(std::ostream &stream, const std::vector<ImaBBASBeliefMap> &maps) {
  stream << '[';
  // Commas and brackets among the bytes need no escape: the reader takes exactly byteCount() bytes
  // before it looks for a separator.
  for (std::size_t i = 0; i < maps.size(); ++i) stream << (i > 0 ? "," : "") << maps[i];
  return stream << ']';
}

std::istream &operator>>(std::istream &stream, std::vector<ImaBBASBeliefMap> &maps) {
  maps.clear();
  char c = 0;
  if (!(stream >> c) || c != '[') return stream;
  // peek leaves the character in the stream, so when it is not the bracket it still belongs to the
  // first map's width.
  if (stream.peek() == ']') {
    stream.get();
    return stream;
  }
  do {
    ImaBBASBeliefMap map;
    if (!(stream >> map)) return stream;
    maps.push_back(map);
  } while (stream >> c && c == ',');
  return stream;
}
