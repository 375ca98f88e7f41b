/*
 * Converts between 16-bit sample arrays and .npy files. The writer emits the header on
 * construction, then appends samples over any number of calls until it is closed; it does not
 * compare their number with the shape, so the caller must supply exactly as many as the shape
 * declares. The reader loads the whole file, parses the header and proves that enough bytes follow
 * before it allocates the samples.
 */
#include "npy.h"

#include <bit>
#include <cstring>
#include <limits>

#include "buffered_file.h"
#include "c_strings.h"
#include "failure.h"
#include "regular_file.h"

namespace korvel {
namespace {

constexpr char kMagic[] = "\x93NUMPY";
constexpr std::size_t kPreamble = 10;  // magic, version, header length

std::string shape_text(const std::vector<std::uint64_t> &shape) {
  std::string text = "(";
  for (std::size_t i = 0; i < shape.size(); ++i) {
    if (i) text += ", ";
    text += std::to_string(shape[i]);
  }
  // A Python tuple of one element needs the comma: "(5,)" is a tuple, "(5)" a plain number.
  if (shape.size() == 1) text += ",";
  return text + ")";
}

[[noreturn]] void bad_header(const std::string &why) { throw Failure("invalid .npy header: " + why); }

// Parses the shape tuple "(a, b, c)" starting at `text`.
std::vector<std::uint64_t> parse_shape(std::string_view text) {
  if (text.empty() || text.front() != '(') bad_header("no shape");
  std::vector<std::uint64_t> shape;
  std::size_t i = 1;
  while (true) {
    while (i < text.size() && text[i] == ' ') ++i;
    // Ends both an empty "()" and a tuple with a trailing comma, such as the "(5,)" that
    // shape_text writes.
    if (i < text.size() && text[i] == ')') break;
    std::uint64_t value = 0;
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      const auto d = static_cast<std::uint64_t>(text[i] - '0');
      // Tested before multiplying, since the product itself could wrap. With 1844674407370955161
      // read so far, a next digit 5 gives exactly the 64-bit maximum and passes, while 6 is
      // refused.
      if (value > (std::numeric_limits<std::uint64_t>::max() - d) / 10) bad_header("shape too large");
      value = value * 10 + d;
      ++i, ++digits;
    }
    if (digits == 0) bad_header("invalid shape");
    shape.push_back(value);
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && text[i] == ',') {
      ++i;
      continue;
    }
    if (i < text.size() && text[i] == ')') break;
    bad_header("invalid shape");
  }
  return shape;
}

}  // namespace

std::string npy_header(const std::vector<std::uint64_t> &shape) {
  std::string dict = "{'descr': '<u2', 'fortran_order': False, 'shape': " + shape_text(shape) + ", }";
  std::size_t total = kPreamble + dict.size() + 1;
  // Rounds up to a multiple of 64, counting the preamble and the line feed. Shape (2, 3) gives a
  // dictionary of 59 characters, so 70 bytes in total become 128: 58 spaces are added and the
  // stored length is 118.
  std::size_t padded = (total + 63) / 64 * 64;
  dict.append(padded - total, ' ');
  dict += '\n';
  const std::size_t length = dict.size();
  std::string header(kMagic, 6);
  header += '\x01';
  header += '\x00';
  header += static_cast<char>(length & 0xFF);
  header += static_cast<char>(length >> 8);
  return header + dict;
}

std::uint64_t NpyLayout::sample_count() const {
  std::uint64_t count = 1;
  for (std::uint64_t d : shape) {
    // The zero test guards the division. A zero dimension makes the count 0, while an empty shape
    // keeps the initial 1, a single sample.
    if (d != 0 && count > std::numeric_limits<std::uint64_t>::max() / d) bad_header("shape too large");
    count *= d;
  }
  return count;
}

NpyWriter::NpyWriter(const std::filesystem::path &path, const std::vector<std::uint64_t> &shape,
                     std::size_t buffer_size)
    : file_(std::make_unique<BufferedFile>(path, buffer_size)) {
  const std::string header = npy_header(shape);
  file_->write(reinterpret_cast<const std::uint8_t *>(header.data()), header.size());
}

// Defined here because the header only forward-declares BufferedFile, and unique_ptr needs the
// complete type to delete it.
NpyWriter::~NpyWriter() = default;

void NpyWriter::write(std::span<const std::uint16_t> samples) {
  // On a little-endian host the samples are their file bytes already.
  if constexpr (std::endian::native == std::endian::little) {
    file_->write(reinterpret_cast<const std::uint8_t *>(samples.data()), samples.size_bytes());
    return;
  }
  // Elsewhere each sample is split low byte first, 0x1234 into 34 12. The buffer is a member so
  // that later calls can reuse its memory.
  bytes_.resize(samples.size() * 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    bytes_[2 * i] = static_cast<std::uint8_t>(samples[i]);
    bytes_[2 * i + 1] = static_cast<std::uint8_t>(samples[i] >> 8);
  }
  file_->write(bytes_.data(), bytes_.size());
}

void NpyWriter::close() { file_->close(); }

NpyLayout parse_npy_header(std::span<const std::uint8_t> bytes) {
  // The size is tested first, so the fixed fields up to byte 9 can be read without further checks.
  if (bytes.size() < kPreamble || std::memcmp(bytes.data(), kMagic, 6) != 0) bad_header("not a .npy file");
  if (bytes[6] != 1 || bytes[7] != 0) bad_header("unsupported version");
  const std::size_t length = bytes[8] | bytes[9] << 8;
  if (bytes.size() < kPreamble + length) bad_header("truncated header");
  std::string_view dict(reinterpret_cast<const char *>(bytes.data()) + kPreamble, length);

  // Keys match only as spelled, with the one space after the colon. The view returned runs on to
  // the dictionary's end, so callers look only at how it starts.
  auto value_of = [&](std::string_view key) -> std::string_view {
    std::size_t at = dict.find(key);
    if (at == std::string_view::npos) bad_header("no " + std::string(key));
    return dict.substr(at + key.size());
  };
  if (!value_of("'descr': ").starts_with("'<u2'")) bad_header("samples are not little-endian unsigned 16-bit");
  if (!value_of("'fortran_order': ").starts_with("False")) bad_header("samples are not in C order");
  NpyLayout layout;
  layout.shape = parse_shape(value_of("'shape': "));
  layout.data_offset = kPreamble + length;
  return layout;
}

NpyArray read_npy(const std::filesystem::path &path) {
  const std::string where = utf8_lossy(path.native());
  const std::vector<std::uint8_t> bytes = read_regular_file(path);
  NpyLayout layout;
  std::uint64_t count = 0;
  try {
    layout = parse_npy_header(bytes);
    count = layout.sample_count();
  } catch (const Failure &f) {
    throw Failure(where + ": " + f.what());
  }
  // Halving the bytes present, rather than doubling the count, cannot overflow, and the parser has
  // already ensured that the header fits in the file. Extra bytes after the samples are accepted.
  if ((bytes.size() - layout.data_offset) / 2 < count) throw Failure(where + ": .npy samples are cut short");
  NpyArray array{layout.shape, std::vector<std::uint16_t>(count)};
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::size_t at = layout.data_offset + 2 * i;
    array.samples[i] = static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
  }
  return array;
}

}  // namespace korvel
