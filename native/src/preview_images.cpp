/*
 * Turns JPEG bytes into an 8-bit RGB picture and resizes pictures with a triangle filter. Decoding
 * runs libjpeg behind a setjmp frame: a fatal error comes back as message text, which
 * decode_jpeg_rgb throws as a Failure once the C code has been left. Resizing computes the weights
 * for each axis once, then filters the rows into floats and those floats down the columns. The two
 * halves share no state, and the pixels are rounded to bytes only at the very end.
 */
#include "preview_images.h"

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include "failure.h"
#include "pixel_maps.h"

namespace korvel {

namespace {

// libjpeg reports fatal errors through a callback that must not return; it
// jumps back to the decode call, which turns the message into a `Failure`.
struct DecodeErrors {
  // Must stay the first member: on_decode_error casts libjpeg's pointer to the manager back to the
  // whole struct.
  jpeg_error_mgr manager;
  std::jmp_buf back;
  char message[JMSG_LENGTH_MAX];
};

void on_decode_error(j_common_ptr info) {
  auto *errors = reinterpret_cast<DecodeErrors *>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->back, 1);
}

void ignore_message(j_common_ptr) {}

std::string jpeg_size_message(std::uint64_t needed) {
  return "the picture needs " + std::to_string(needed) + " bytes to decode, more than the decoder's limit of " +
         std::to_string(kJpegDecodeMemoryLimit);
}

// Decodes into `out` (allocated here once the size is known). Returns an
// error message, empty on success. Kept free of C++ objects with destructors
// on the jump path.
std::string decode_into(std::span<const std::uint8_t> jpeg, Image8 &out) {
  jpeg_decompress_struct info;
  DecodeErrors errors;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = on_decode_error;
  // Warnings about damage libjpeg can work around are dropped here; only error_exit makes a decode
  // fail.
  errors.manager.output_message = ignore_message;
  errors.message[0] = '\0';
  // Set before the first libjpeg call that can fail, since error_exit jumps here from any of them.
  if (setjmp(errors.back) != 0) {
    jpeg_destroy_decompress(&info);
    return errors.message[0] != '\0' ? errors.message : "the JPEG decoder failed";
  }
  jpeg_create_decompress(&info);
  info.mem->max_memory_to_use = static_cast<long>(kJpegDecodeMemoryLimit);
  jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&info, TRUE);
  // Reading the header sets a default output colour space, so this has to come after it and before
  // the decompression starts.
  info.out_color_space = JCS_RGB;
  // Widened to 64 bits before multiplying: 65500 × 65500 × 3 is about 12.9 billion, more than 32
  // bits hold.
  const std::uint64_t needed = static_cast<std::uint64_t>(info.image_width) * info.image_height * 3;
  if (needed > kJpegDecodeMemoryLimit) {
    jpeg_destroy_decompress(&info);
    return jpeg_size_message(needed);
  }
  jpeg_start_decompress(&info);
  out = Image8::zeros(info.output_height, info.output_width, 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out.pixel_ptr(info.output_scanline, 0);
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return {};
}

// The contributions of the input positions to one output position.
struct Taps {
  // weights[i] belongs to input position first + i.
  std::size_t first = 0;
  std::vector<float> weights;
};

// Shrinking widens the triangle by the ratio so that every input counts; enlarging keeps it one
// pixel wide each way. From 4 to 2, output 0 has its centre at 1.0 and raw weights 0.75, 0.75,
// 0.25 and 0, which become 3/7, 3/7, 1/7 and 0. `in` must not be 0, or in − 1 wraps.
std::vector<Taps> triangle_taps(std::size_t in, std::size_t out) {
  const double ratio = static_cast<double>(in) / static_cast<double>(out);
  const double scale = std::max(ratio, 1.0);
  const double support = scale;  // the triangle reaches one (scaled) pixel each way
  std::vector<Taps> taps(out);
  for (std::size_t o = 0; o < out; ++o) {
    const double centre = (static_cast<double>(o) + 0.5) * ratio;
    const auto left = static_cast<std::int64_t>(std::floor(centre - support));
    const auto right = static_cast<std::int64_t>(std::ceil(centre + support));
    const std::size_t first = static_cast<std::size_t>(std::clamp<std::int64_t>(left, 0, static_cast<std::int64_t>(in) - 1));
    const std::size_t last = static_cast<std::size_t>(std::clamp<std::int64_t>(right, 0, static_cast<std::int64_t>(in) - 1));
    Taps &t = taps[o];
    t.first = first;
    double total = 0.0;
    std::vector<double> raw;
    for (std::size_t i = first; i <= last; ++i) {
      const double distance = std::abs((static_cast<double>(i) + 0.5 - centre) / scale);
      const double weight = std::max(0.0, 1.0 - distance);
      raw.push_back(weight);
      total += weight;
    }
    if (total <= 0.0) {  // centre exactly between far samples: take the nearest
      raw.assign(raw.size(), 0.0);
      const auto nearest = std::min<std::size_t>(static_cast<std::size_t>(centre), in - 1);
      raw[nearest - first] = 1.0;
      total = 1.0;
    }
    // Dividing by the total keeps a flat area at its value, also at the borders, where part of the
    // triangle is cut off.
    for (double w : raw) t.weights.push_back(static_cast<float>(w / total));
  }
  return taps;
}

}  // namespace

Image8 decode_jpeg_rgb(std::span<const std::uint8_t> jpeg) {
  Image8 image;
  std::string error = decode_into(jpeg, image);
  if (!error.empty()) throw Failure(error);
  return image;
}

Image8 resize_triangle(const Image8 &image, std::size_t rows, std::size_t columns) {
  KORVEL_CHECK(rows > 0 && columns > 0 && !image.empty());
  const std::size_t k = image.channels;
  const std::vector<Taps> across = triangle_taps(image.columns, columns);
  const std::vector<Taps> down = triangle_taps(image.rows, rows);

  // Across first, into floats, then down.
  std::vector<float> wide(image.rows * columns * k);
  // Each call writes only its own row of `wide`; the second pass reads several rows of it, so it
  // can start only once this one is done.
  parallel_rows(image.rows, [&](std::size_t y) {
    float *out = &wide[y * columns * k];
    for (std::size_t x = 0; x < columns; ++x) {
      const Taps &t = across[x];
      for (std::size_t c = 0; c < k; ++c) {
        float sum = 0.0f;
        for (std::size_t i = 0; i < t.weights.size(); ++i) sum += t.weights[i] * image.at(y, t.first + i, c);
        out[x * k + c] = sum;
      }
    }
  });
  Image8 out = Image8::zeros(rows, columns, k);
  parallel_rows(rows, [&](std::size_t y) {
    const Taps &t = down[y];
    for (std::size_t x = 0; x < columns; ++x)
      for (std::size_t c = 0; c < k; ++c) {
        float sum = 0.0f;
        for (std::size_t i = 0; i < t.weights.size(); ++i) sum += t.weights[i] * wide[((t.first + i) * columns + x) * k + c];
        // The weights are not negative and sum to about 1, so the clamp only catches float error.
        out.at(y, x, c) = static_cast<std::uint8_t>(std::clamp(std::lround(sum), 0l, 255l));
      }
  });
  return out;
}

}  // namespace korvel
