/*
 * Finds a photograph on disk, decodes it and scales it to a frame. Whatever the file's format,
 * decoding ends in 8-bit RGB that one table-free conversion turns into linear floats, three to a
 * pixel, row by row without padding. The scaling therefore averages light and not encoded values.
 * Files that can't be read or decoded throw std::runtime_error with the path in the message.
 */
#include "photograph.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace korvel::synthetic {
namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> file_bytes(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("no photograph " + path.string());
  // An empty file gives no bytes and no error here; read_photograph then rejects it as neither
  // format.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

LinearPicture linear_from_rgb8(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t> &rgb) {
  LinearPicture p{width, height, {}};
  p.samples.reserve(rgb.size());
  for (std::uint8_t v : rgb) p.samples.push_back(srgb_to_linear(v));
  return p;
}

LinearPicture decode_jpeg(const fs::path &path, const std::vector<std::uint8_t> &bytes) {
  // The decoder is released on the throwing paths too. A failed start leaves it null, which the
  // next check catches before using it.
  std::unique_ptr<void, int (*)(tjhandle)> decoder(tjInitDecompress(), tjDestroy);
  int w = 0, h = 0, subsampling = 0, colours = 0;
  if (!decoder || tjDecompressHeader3(decoder.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), &w, &h,
                                      &subsampling, &colours) != 0)
    throw std::runtime_error("the photograph " + path.string() + " is not a JPEG picture");
  // The cast comes first so that the product is not computed in int, which a large picture could
  // overflow.
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
  // The 0 for the pitch means rows packed at w * 3 bytes, as linear_from_rgb8 expects.
  if (tjDecompress2(decoder.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), rgb.data(), w, 0, h, TJPF_RGB,
                    TJFLAG_ACCURATEDCT) != 0)
    throw std::runtime_error("the photograph " + path.string() + " is damaged: " + tjGetErrorStr2(decoder.get()));
  return linear_from_rgb8(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), rgb);
}

LinearPicture decode_png(const fs::path &path, const std::vector<std::uint8_t> &bytes) {
  png_image image{};
  // libpng refuses the image unless its version is set and the rest is zero.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
    throw std::runtime_error("the photograph " + path.string() + " is not a PNG picture: " + image.message);
  // Set before the buffer is made, because PNG_IMAGE_SIZE depends on it; libpng converts grey,
  // palette and 16-bit pictures to it.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    // Copied before the image is let go.
    const std::string why = image.message;
    png_image_free(&image);
    throw std::runtime_error("the photograph " + path.string() + " is damaged: " + why);
  }
  return linear_from_rgb8(image.width, image.height, rgb);
}

}  // namespace

float srgb_to_linear(std::uint8_t encoded) {
  const double v = encoded / 255.0;
  // Codes 0 to 10 fall on the straight part, as 10 / 255 is 0.0392. A code of 128 gives about
  // 0.216, 0 gives 0 and 255 gives 1.
  return static_cast<float>(v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
}

LinearPicture read_photograph(const fs::path &path) {
  const std::vector<std::uint8_t> bytes = file_bytes(path);
  static constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G'};
  // The format is told by the first bytes, not the file's extension. The size is tested first
  // because the comparison reads four bytes.
  if (bytes.size() >= 4 && std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin()))
    return decode_png(path, bytes);
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) return decode_jpeg(path, bytes);
  throw std::runtime_error("the photograph " + path.string() + " is neither a JPEG nor a PNG picture");
}

LinearPicture fit_picture(const LinearPicture &picture, std::uint32_t width, std::uint32_t height) {
  // A size of 0 would end in a division by zero below.
  if (picture.width == 0 || picture.height == 0 || width == 0 || height == 0)
    throw std::invalid_argument("a photograph and a frame of some size are needed");
  // The largest middle part of the photograph with the frame's aspect.
  const double aspect = static_cast<double>(width) / height;
  double cw = picture.width, ch = picture.height;
  // Only one side is cut: a 400 x 300 photograph for a 200 x 200 frame keeps 300 x 300, from x0 =
  // 50, with 1.5 source pixels to an output pixel.
  if (cw / ch > aspect) cw = ch * aspect;
  else ch = cw / aspect;
  const double x0 = (picture.width - cw) / 2, y0 = (picture.height - ch) / 2;
  const double sx = cw / width, sy = ch / height;
  LinearPicture out{width, height, std::vector<float>(static_cast<std::size_t>(width) * height * 3)};
  for (std::uint32_t y = 0; y < height; ++y) {
    // Computed from y each time, so rounding errors don't add up down the frame.
    const double top = y0 + y * sy, bottom = top + sy;
    for (std::uint32_t x = 0; x < width; ++x) {
      const double left = x0 + x * sx, right = left + sx;
      // Each source pixel weighted by how much of it the output pixel covers;
      // an output pixel smaller than one source pixel takes that pixel.
      double sum[3] = {0, 0, 0}, weight = 0;
      // The start is rounded down and the end up, to take in pixels covered in part; the end is
      // held to the picture, which rounding could otherwise overstep.
      const auto r0 = static_cast<std::uint32_t>(top), r1 = std::min(picture.height, static_cast<std::uint32_t>(std::ceil(bottom)));
      const auto c0 = static_cast<std::uint32_t>(left), c1 = std::min(picture.width, static_cast<std::uint32_t>(std::ceil(right)));
      for (std::uint32_t r = r0; r < std::max(r1, r0 + 1); ++r) {
        const double wy = std::min<double>(r + 1, bottom) - std::max<double>(r, top);
        for (std::uint32_t c = c0; c < std::max(c1, c0 + 1); ++c) {
          // In the example above, output column 1 runs from 51.5 to 53 and takes half of column 51
          // and all of column 52.
          const double w = wy * (std::min<double>(c + 1, right) - std::max<double>(c, left));
          if (w <= 0) continue;
          const float *s = &picture.samples[(static_cast<std::size_t>(r) * picture.width + c) * 3];
          for (int k = 0; k < 3; ++k) sum[k] += w * s[k];
          weight += w;
        }
      }
      float *o = &out.samples[(static_cast<std::size_t>(y) * width + x) * 3];
      // Divided by the weight actually gathered, so an even area keeps its value also where the
      // edge cut some cover away.
      for (int k = 0; k < 3; ++k) o[k] = static_cast<float>(sum[k] / weight);
    }
  }
  return out;
}

fs::path photograph_path(const std::string &package, const std::string &file) {
  // The leading slash has to go: joining a folder with an absolute path would drop the folder.
  const fs::path inside = fs::path(file).relative_path();
  // A folder set this way wins without a check that the file is there; an empty variable counts as
  // unset.
  if (const char *own = std::getenv("KORVEL_PHOTOGRAPHS"); own && *own) return fs::path(own) / package / inside;
  const char *cache = std::getenv("KORVEL_CACHE_DIR");
  const fs::path cached = fs::path(cache && *cache ? cache : "/var/cache/korvel") / "photographs" / package / inside;
  if (fs::exists(cached)) return cached;
  const fs::path installed = fs::path("/") / inside;
  // With the file in neither place the cache path is returned, so the caller's error names where
  // it is expected.
  return fs::exists(installed) ? installed : cached;
}

}  // namespace korvel::synthetic
