/*
 * Writes 16-bit images as single-strip TIFF files and encodes 8-bit ones as JPEG. The TIFF path
 * checks the size, builds the complete head in memory, then sends the samples: directly when their
 * memory already matches the strip, otherwise rearranged row by row. With a descriptor, the caller
 * can also ask for the direct case to go through write_uncached. The JPEG path gathers pixels only
 * when the encoder cannot read them in place, and its files are written from the finished bytes.
 */
#include "output.h"

#include <turbojpeg.h>

#include <bit>
#include <memory>
#include <string>

#include "buffered_file.h"
#include "failure.h"
#include "uncached_write.h"

namespace korvel {
namespace {

// Shifts put the low byte first on any host, as the "II" mark in the head promises.
void put16(std::vector<std::uint8_t> &out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t> &out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

enum : std::uint16_t { kShort = 3, kLong = 4 };

// Writes one 12-byte directory entry. A single short sits in the first two bytes of the value
// field; otherwise the field holds a long, or the offset of values too big for it.
void put_entry(std::vector<std::uint8_t> &out, std::uint16_t tag, std::uint16_t type, std::uint32_t count,
               std::uint32_t value) {
  put16(out, tag);
  put16(out, type);
  put32(out, count);
  if (type == kShort && count == 1) {
    put16(out, static_cast<std::uint16_t>(value));  // left-justified, zero-filled
    put16(out, 0);
  } else {
    put32(out, value);
  }
}

constexpr std::size_t kTiffBuffer = 1 << 20;

// Header, the one directory and the out-of-line BitsPerSample of an RGB image.
std::vector<std::uint8_t> tiff_head(std::uint32_t columns, std::uint32_t rows, std::uint32_t samples,
                                    std::uint32_t strip_bytes) {
  const bool rgb = samples == 3;
  const std::uint32_t bits_offset = 134;  // after 8 + 2 + 10 × 12 + 4 bytes
  // The three 16-bit depths of an RGB image take 6 bytes after the directory, so its strip starts
  // at 134 + 6 = 140.
  const std::uint32_t strip_offset = rgb ? 140 : 134;
  std::vector<std::uint8_t> head = {'I', 'I'};
  put16(head, 42);
  put32(head, 8);
  // This count must match the entries below, which TIFF wants in ascending tag order.
  put16(head, 10);
  put_entry(head, 256, kLong, 1, columns);
  put_entry(head, 257, kLong, 1, rows);
  // Three shorts need 6 bytes and the field has 4, so RGB stores an offset here, while grey stores
  // its 16 directly.
  put_entry(head, 258, kShort, samples, rgb ? bits_offset : 16);
  put_entry(head, 259, kShort, 1, 1);
  put_entry(head, 262, kShort, 1, rgb ? 2 : 1);
  put_entry(head, 273, kLong, 1, strip_offset);
  put_entry(head, 277, kShort, 1, samples);
  // Rows per strip equals the image height, which makes the whole picture one strip.
  put_entry(head, 278, kLong, 1, rows);
  put_entry(head, 279, kLong, 1, strip_bytes);
  put_entry(head, 284, kShort, 1, 1);
  put32(head, 0);
  if (rgb) {
    for (int i = 0; i < 3; ++i) put16(head, 16);
  }
  // The strip offset is already written into the head, so adding an entry means moving both
  // offsets by 12.
  KORVEL_CHECK(head.size() == strip_offset);
  return head;
}

struct TjHandle {
  tjhandle handle = tjInitCompress();
  ~TjHandle() {
    if (handle) tjDestroy(handle);
  }
};

// The image's sample count, once it is known to fit one TIFF strip; checked
// before any file is made.
std::uint64_t tiff_samples(const Image16 &image) {
  KORVEL_CHECK(image.channels == 3 || image.channels == 1);
  const std::uint64_t samples = static_cast<std::uint64_t>(image.rows) * image.columns * image.channels;
  // TIFF keeps the strip's byte count in 32 bits: 40000 × 20000 RGB needs 4800000000 bytes and is
  // refused, while the same size in grey needs 1600000000 and passes.
  if (image.columns > UINT32_MAX || image.rows > UINT32_MAX || samples * 2 > UINT32_MAX)
    throw Failure(std::to_string(image.columns) + "x" + std::to_string(image.rows) + " is too large for TIFF");
  return samples;
}

// Compact samples on a little-endian host are the strip's bytes already.
bool strip_as_it_lies(const Image16 &image) { return std::endian::native == std::endian::little && image.is_compact(); }

std::vector<std::uint8_t> tiff_head_of(const Image16 &image, std::uint64_t samples) {
  return tiff_head(static_cast<std::uint32_t>(image.columns), static_cast<std::uint32_t>(image.rows),
                   static_cast<std::uint32_t>(image.channels), static_cast<std::uint32_t>(samples * 2));
}

void write_tiff_into(BufferedFile &file, const Image16 &image, std::uint64_t samples) {
  std::vector<std::uint8_t> head = tiff_head_of(image, samples);
  file.write(head.data(), head.size());

  // A strip as it lies goes to the file in one sequential write, with no copy.
  if (strip_as_it_lies(image)) {
    // The buffered head has to go out first, so that it lands ahead of the samples.
    file.flush();
    file.write_all(reinterpret_cast<const std::uint8_t *>(image.data), samples * 2);
    file.close();
    return;
  }
  // Crops, flipped or turned views and big-endian hosts come this way: the strides find each
  // sample, and its bytes are laid out low first in a row buffer that is reused.
  std::vector<std::uint8_t> row(image.columns * image.channels * 2);
  for (std::size_t y = 0; y < image.rows; ++y) {
    std::size_t at = 0;
    for (std::size_t x = 0; x < image.columns; ++x) {
      const std::uint16_t *pixel = image.pixel_ptr(y, x);
      for (std::size_t c = 0; c < image.channels; ++c) {
        std::uint16_t v = pixel[static_cast<std::ptrdiff_t>(c) * image.channel_stride];
        row[at++] = static_cast<std::uint8_t>(v);
        row[at++] = static_cast<std::uint8_t>(v >> 8);
      }
    }
    file.write(row.data(), row.size());
  }
  file.close();
}

}  // namespace

void write_tiff(const std::filesystem::path &path, const Image16 &image) {
  const std::uint64_t samples = tiff_samples(image);
  BufferedFile file(path, kTiffBuffer);
  write_tiff_into(file, image, samples);
}

void write_tiff(int fd, const std::filesystem::path &name, const Image16 &image, TiffWrites writes) {
  const std::uint64_t samples = tiff_samples(image);
  // past_cache takes effect only for samples that can be written as they lie; other layouts fall
  // through to the buffered path.
  if (writes == TiffWrites::past_cache && strip_as_it_lies(image)) {
    write_uncached(fd, name, {tiff_head_of(image, samples), {reinterpret_cast<const std::uint8_t *>(image.data), samples * 2}});
    return;
  }
  BufferedFile file(fd, name, kTiffBuffer);
  write_tiff_into(file, image, samples);
}

std::vector<std::uint8_t> encode_jpeg(const Image8 &image, std::uint8_t quality) {
  KORVEL_CHECK(image.channels == 3 || image.channels == 1);
  // Both sides must fit the 16-bit width and height below, so 65535 is the largest accepted.
  if (image.columns >= 65536 || image.rows >= 65536)
    throw Failure(std::to_string(image.columns) + "x" + std::to_string(image.rows) + " is too large for JPEG");

  TjHandle tj;
  if (!tj.handle) throw Failure(tjGetErrorStr2(nullptr));

  const bool rgb = image.channels == 3;
  const auto width = static_cast<std::uint16_t>(image.columns);
  const auto height = static_cast<std::uint16_t>(image.rows);
  // The encoder reads rows of packed pixels; any other layout, and every grey
  // image, is gathered into one contiguous row-major buffer first.
  const std::uint8_t *source = image.data;
  // This value is used only if the packed test finds that the stride fits an int; otherwise it is
  // replaced.
  int pitch = static_cast<int>(image.row_stride);
  std::vector<std::uint8_t> gathered;
  // Padding between rows is fine: a 100-column crop of a 400-column RGB image keeps its stride of
  // 1200 as the pitch. A vertical flip has a negative stride, fails the test and is gathered.
  const bool packed = rgb && image.channel_stride == 1 && image.column_stride == 3 &&
                      image.row_stride >= static_cast<std::ptrdiff_t>(3 * image.columns) &&
                      image.row_stride <= INT32_MAX;
  if (!packed) {
    gathered.resize(image.rows * image.columns * image.channels);
    std::size_t at = 0;
    for (std::size_t y = 0; y < image.rows; ++y)
      for (std::size_t x = 0; x < image.columns; ++x)
        for (std::size_t c = 0; c < image.channels; ++c) gathered[at++] = image.at(y, x, c);
    source = gathered.data();
    pitch = static_cast<int>(image.columns * image.channels);
  }

  // A null pointer makes the encoder allocate the output itself, so the buffer must be released
  // with tjFree.
  unsigned char *jpeg = nullptr;
  unsigned long size = 0;
  int result = tjCompress2(tj.handle, source, width, pitch, height, rgb ? TJPF_RGB : TJPF_GRAY, &jpeg, &size,
                           rgb ? TJSAMP_420 : TJSAMP_GRAY, quality, 0);
  // Ownership is taken before the result is checked, so the buffer is freed on a failed encode and
  // also if the copy below throws.
  std::unique_ptr<unsigned char, void (*)(unsigned char *)> owned(jpeg, [](unsigned char *p) { tjFree(p); });
  if (result != 0) throw Failure(tjGetErrorStr2(tj.handle));
  return std::vector<std::uint8_t>(jpeg, jpeg + size);
}

void write_jpeg(const std::filesystem::path &path, const Image8 &image, std::uint8_t quality) {
  // Encoding comes before the file is opened, so a failed encode leaves whatever is at the path
  // untouched.
  std::vector<std::uint8_t> jpeg = encode_jpeg(image, quality);
  BufferedFile file(path, 0);
  file.write_all(jpeg.data(), jpeg.size());
  file.close();
}

void write_jpeg(int fd, const std::filesystem::path &name, const Image8 &image, std::uint8_t quality) {
  // The same order here means that nothing reaches the descriptor when encoding throws.
  std::vector<std::uint8_t> jpeg = encode_jpeg(image, quality);
  BufferedFile file(fd, name, 0);
  file.write_all(jpeg.data(), jpeg.size());
  file.close();
}

}  // namespace korvel
