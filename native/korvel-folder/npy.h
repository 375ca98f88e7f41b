// NumPy ".npy" files (format version 1.0) of little-endian unsigned 16-bit
// samples in row-major order: the work files that hold scan samples and the
// ribbon.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace korvel {

class BufferedFile;

// The whole header: magic, version 1.0, length, the dictionary
// "{'descr': '<u2', 'fortran_order': False, 'shape': (…), }" padded with
// spaces and a line feed so that the samples start at a multiple of 64.
std::string npy_header(const std::vector<std::uint64_t> &shape);

// Writes a header and then the samples in order, through a buffer of the
// given size. Failures throw `Failure` with "<path>: <system text>".
class NpyWriter {
 public:
  NpyWriter(const std::filesystem::path &path, const std::vector<std::uint64_t> &shape, std::size_t buffer_size);
  ~NpyWriter();
  void write(std::span<const std::uint16_t> samples);
  void close();

 private:
  std::unique_ptr<BufferedFile> file_;
  std::vector<std::uint8_t> bytes_;
};

// What a header says and where the samples begin.
struct NpyLayout {
  std::vector<std::uint64_t> shape;
  std::size_t data_offset = 0;
  std::uint64_t sample_count() const;
};

// Reads the header of a ".npy" array of unsigned 16-bit samples in C order.
// Throws `Failure` with the reader's message for anything else.
NpyLayout parse_npy_header(std::span<const std::uint8_t> bytes);

struct NpyArray {
  std::vector<std::uint64_t> shape;
  std::vector<std::uint16_t> samples;
};

// Reads a whole array file. Throws "<path>: <system text>" when it cannot be
// read and "<path>: <reader message>" when it is not such an array.
NpyArray read_npy(const std::filesystem::path &path);

}  // namespace korvel
