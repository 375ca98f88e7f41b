#include "Iem3DLutIO.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <vector>

#include "DroskPlatform.h"
#include "IemError.h"
#include "iemFormat.h"

namespace iem_3d_lut_io {

// Lines with their line feed stay below this length.
constexpr std::size_t kLineLimit = 4096;

class LineReader {
 public:
  explicit LineReader(drosk_platform::File &file) : file_(file) {}

  // The next line without its line feed; false at the end of the file or
  // for a line too long for the format.
  bool next(std::string &line) {
    line.clear();
    for (;;) {
      if (at_ == end_ && !refill()) return !line.empty();
      const char c = buffer_[at_++];
      if (c == '\n') return true;
      line.push_back(c);
      if (line.size() + 1 >= kLineLimit) return false;
    }
  }

 private:
  bool refill() {
    end_ = file_.read(buffer_, sizeof buffer_);
    at_ = 0;
    return end_ != 0;
  }

  drosk_platform::File &file_;
  char buffer_[4096];
  std::size_t at_ = 0, end_ = 0;
};

// `count` numbers of a line: optional blanks, the number, then one further
// character (a blank or a comma) skipped. False when the line holds fewer.
bool readNumbers(const std::string &line, double *numbers, std::size_t count) {
  const char *at = line.c_str();
  for (std::size_t i = 0; i < count; ++i) {
    char *after = nullptr;
    numbers[i] = std::strtod(at, &after);
    if (after == at) return false;
    at = *after != '\0' ? after + 1 : after;
  }
  return true;
}

// A header count: read in single precision and truncated toward zero; 0
// (no count) when the number is outside any acceptable range.
std::int32_t count(double number) {
  const auto single = static_cast<double>(static_cast<float>(number));
  if (!(single > -1.0 && single < 2147483648.0)) return 0;
  return static_cast<std::int32_t>(single);
}

[[noreturn]] void fail(const char *format, const std::string &path) {
  throw IemError(iemSystemErrorType(), iemFormat(format, path.c_str()), "Iem3DLutIO", __LINE__);
}

}  // namespace iem_3d_lut_io

Iem3DLut iemRead3DLut(const std::string &path) {
  using iem_3d_lut_io::fail;
  drosk_platform::File file;
  if (!file.open(path, "r")) fail("Problem opening 3dlut %s", path);
  iem_3d_lut_io::LineReader lines(file);
  std::string line;

  double header[4];
  if (!lines.next(line) || !iem_3d_lut_io::readNumbers(line, header, 4)) fail("Problem reading 3dlut %s", path);
  const std::int32_t nodes1 = iem_3d_lut_io::count(header[0]), nodes2 = iem_3d_lut_io::count(header[1]),
                     nodes3 = iem_3d_lut_io::count(header[2]), outputs = iem_3d_lut_io::count(header[3]);
  if (*Iem3DLutData::countsProblem(nodes1, nodes2, nodes3, outputs) != '\0') fail("Problem reading 3dlut %s", path);

  std::unique_ptr<double[]> coordinates[3];
  const std::int32_t nodes[3] = {nodes1, nodes2, nodes3};
  for (int axis = 0; axis < 3; ++axis) {
    coordinates[axis].reset(new double[static_cast<std::size_t>(nodes[axis])]());
    if (!lines.next(line) ||
        !iem_3d_lut_io::readNumbers(line, coordinates[axis].get(), static_cast<std::size_t>(nodes[axis])) ||
        !Iem3DLutData::strictlyIncreasing(coordinates[axis].get(), nodes[axis]))
      fail("Problem reading tables coordinates from 3dlut %s", path);
  }

  const std::size_t lineCount = static_cast<std::size_t>(nodes2) * static_cast<std::size_t>(nodes3) *
                                static_cast<std::size_t>(outputs);
  const std::size_t perLine = static_cast<std::size_t>(nodes1);
  std::unique_ptr<double[]> table(new double[lineCount * perLine]);
  for (std::size_t i = 0; i < lineCount; ++i)
    if (!lines.next(line) || !iem_3d_lut_io::readNumbers(line, table.get() + i * perLine, perLine))
      fail("Problem reading tables values from 3dlut %s", path);
  file.close();

  // The body takes the arrays over (and frees them if it fails).
  return Iem3DLut(nodes1, nodes2, nodes3, outputs, coordinates[0].release(), coordinates[1].release(),
                  coordinates[2].release(), table.release());
}
