// One belief map as the belief-map sharpening operation stores it: width x
// height bytes of belief (255 full), row after row, and the sharpening
// gain that applies where the map is certain.
//
// Copies never own the bytes (ownsData false), but every copy of a map
// that owned its bytes, or that the text form read, keeps them alive: the
// bytes go with the last such map. A map over bytes it does not own (the
// render builder's, over its operand's planes) relies on their owner
// outliving it.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <vector>

class ImaBBASBeliefMap {
 public:
  ImaBBASBeliefMap() = default;
  // With ownsData the map takes the array `data` and frees it (as an
  // array) when the last map holding it goes.
  ImaBBASBeliefMap(std::int16_t width, std::int16_t height, unsigned char *data, bool ownsData, float weight);
  ImaBBASBeliefMap(const ImaBBASBeliefMap &other);
  ImaBBASBeliefMap &operator=(const ImaBBASBeliefMap &other);
  virtual ~ImaBBASBeliefMap();

  // width x height when both are positive, else 0.
  std::int32_t byteCount() const;

  std::int16_t width = 0;
  std::int16_t height = 0;
  unsigned char *data = nullptr;
  bool ownsData = false;
  float weight = 0.0f;

 private:
  std::shared_ptr<unsigned char> keeper;
  friend std::istream &operator>>(std::istream &stream, ImaBBASBeliefMap &map);
};

// "<width> <height> <weight> " and the bytes separated by single blanks,
// each as its character; a byte that is white space or a backslash is
// written as a backslash and two hexadecimal digits, so that it reads back
// (missing bytes are written as 0).
std::ostream &operator<<(std::ostream &stream, const ImaBBASBeliefMap &map);
// The form above; bytes are read after skipping white space. A map that
// does not read whole leaves the stream failed and the map as it was.
std::istream &operator>>(std::istream &stream, ImaBBASBeliefMap &map);

// "[" maps separated by "," "]"; "[]" for none.
std::ostream &operator<<(std::ostream &stream, const std::vector<ImaBBASBeliefMap> &maps);
// Empties the list, then reads "[" and maps up to the first character
// after a map that is not ","; text that does not begin with "[" leaves
// the list empty, a map that does not read whole ends the list before it.
std::istream &operator>>(std::istream &stream, std::vector<ImaBBASBeliefMap> &maps);
