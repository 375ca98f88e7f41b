/*
 * Writes debug data to files whose names come from makeFileName, and hands failures back as
 * statuses instead of letting exceptions out. Each writer returns an empty status at once when the
 * level is 0 or below, then does its work inside guarded. Images and planes are reduced to one
 * block of consecutive planes and passed to writeTPlanarBuffer, where writeBuffer renders the TIFF
 * under the process-wide lock. Arrays and histograms go straight to their own files without that
 * lock.
 */
#include "TiffDebugHandler.h"

#include <fstream>
#include <type_traits>
#include <vector>

#include "DroskMutex.h"
#include "DroskProcessWide.h"
#include "IemTImage.h"
#include "ImaMemorySourceOperation.h"
#include "ImaTiffImageSink.h"
#include "persistHistogram.h"

namespace tiff_debug_handler {

#if defined(_WIN32)
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

// Serialises the TIFF writes of the whole process; the image writer takes
// it again through the planar-buffer writer, so it is recursive.
DroskProcessWide<DroskMutex> writerLock;

// Holds the process-wide mutex for a scope, so early returns and exceptions release it too.
// Declare it before the objects it has to outlive, since locals are destroyed in reverse order.
class WriterLock {
 public:
  WriterLock() : mutex_(writerLock.get()) { mutex_.lock(); }
  ~WriterLock() { mutex_.unlock(); }
  WriterLock(const WriterLock &) = delete;
  WriterLock &operator=(const WriterLock &) = delete;

 private:
  DroskMutex &mutex_;
};

// The reference is built from the raw new pointer, so callers have nothing to delete. The writer's
// name is qualified here; pass it bare, as "writeImage".
DroskErrorRef status(const char *writer, std::int32_t line, const std::string &message) {
  auto *error = new DroskError(std::string("TiffDebugHandler::") + writer, 0xFFFFFFFFu, "TiffDebugHandler", line);
  error->appendMessage(message);
  return DroskErrorRef(error);
}

// Runs a write and turns what it throws into a status: a DroskError's
// message after `droskText` at `droskLine`, anything else "Caught
// exception." at `otherLine`.
template <class Write>
DroskErrorRef guarded(const char *writer, const char *droskText, std::int32_t droskLine, std::int32_t otherLine,
                      Write write) {
  // The DroskError handler must stay ahead of the catch-all, or its message would be lost. A
  // status the write returns itself passes through unchanged.
  try {
    return write();
  } catch (const DroskError &error) {
    // Building a status allocates and can throw in turn; the inner try keeps that from leaving the
    // handler.
    try {
      return status(writer, droskLine, std::string(droskText) + error.getMessage());
    } catch (...) {
      return DroskErrorRef();
    }
  } catch (...) {
    try {
      return status(writer, otherLine, "Caught exception.");
    } catch (...) {
      return DroskErrorRef();
    }
  }
}

// Bytes go out as raw characters, so 65 appears as "A" and not as "65"; the other element types
// are formatted as numbers.
template <class T>
void writeValue(std::ostream &file, T value) {
  if constexpr (std::is_same_v<T, unsigned char>) file << static_cast<char>(value);
  else file << value;
}

}  // namespace tiff_debug_handler

TiffDebugHandler::~TiffDebugHandler() = default;

void TiffDebugHandler::setDirectory(const std::string &directory_) {
  directory = directory_;
  // Either separator is accepted on every platform, so "out/" stays as it is in a Windows build
  // too. The empty test must come first, because back() on an empty string is undefined.
  if (!directory.empty() && directory.back() != '\\' && directory.back() != '/')
    directory += tiff_debug_handler::kSeparator;
}

std::string TiffDebugHandler::makeFileName(const char *name, const char *extension) const {
  std::string fileName = directory;
  // With directory "out/", prefix "run", name "mask" and extension ".tif" the result is
  // "out/run-mask.tif"; a null name gives "out/run-DebugHandler.tif". An empty but non-null name
  // is kept, giving "out/run-.tif".
  if (!prefix.empty()) fileName += prefix + "-";
  fileName += name != nullptr ? name : "DebugHandler";
  if (extension != nullptr) fileName += extension;
  return fileName;
}

template <class T>
DroskErrorRef TiffDebugHandler::writeArray(std::int32_t count, const T *values, std::int32_t width,
                                           std::int32_t perLine, const char *name) {
  using tiff_debug_handler::guarded;
  using tiff_debug_handler::status;
  using tiff_debug_handler::writeValue;
  // Tested before the arguments, so a disabled handler reports no error even for null values.
  if (level <= 0) return DroskErrorRef();
  return guarded("writeTArray", "Caught exception. ", __LINE__, __LINE__, [&] {
    // Like the planar-buffer writer's check: nothing to read is no crash.
    if (values == nullptr && count > 0) return status("writeTArray", __LINE__, "values == NULL.");
    // No extension is added for arrays; a caller who wants one puts it in the name. An existing
    // file of that name is overwritten.
    const std::string fileName = makeFileName(name, nullptr);
    std::ofstream file(fileName);
    if (!file.is_open()) return status("writeTArray", __LINE__, "Can't open '" + fileName + "'.");
    std::int32_t onLine = 0;
    for (std::int32_t i = 0; i < count; ++i) {
      // A stream's width falls back to 0 after each formatted output, so it is set again for every
      // value. It is a minimum: longer values are not cut, and a negative width means no padding.
      file.width(width < 0 ? 0 : width);
      writeValue(file, values[i]);
      // With perLine 3, five values give a line of three and a line of two. A perLine of 1 or less
      // puts each value on its own line, because the counter is already 1 at the first test.
      if (++onLine < perLine) {
        file << ' ';
      } else {
        file << '\n';
        onLine = 0;
      }
    }
    // Ends a partly filled last line. When the last line was full this adds an empty one, and a
    // count of 0 gives a file holding just this newline.
    file << '\n';
    return DroskErrorRef();
  });
}

DroskErrorRef TiffDebugHandler::writeTArray(std::int32_t count, const double *values, std::int32_t width,
                                            std::int32_t perLine, const char *name) {
  return writeArray(count, values, width, perLine, name);
}

DroskErrorRef TiffDebugHandler::writeTArray(std::int32_t count, const float *values, std::int32_t width,
                                            std::int32_t perLine, const char *name) {
  return writeArray(count, values, width, perLine, name);
}

DroskErrorRef TiffDebugHandler::writeTArray(std::int32_t count, const std::int32_t *values, std::int32_t width,
                                            std::int32_t perLine, const char *name) {
  return writeArray(count, values, width, perLine, name);
}

DroskErrorRef TiffDebugHandler::writeTArray(std::int32_t count, const short *values, std::int32_t width,
                                            std::int32_t perLine, const char *name) {
  return writeArray(count, values, width, perLine, name);
}

DroskErrorRef TiffDebugHandler::writeTArray(std::int32_t count, const unsigned char *values, std::int32_t width,
                                            std::int32_t perLine, const char *name) {
  return writeArray(count, values, width, perLine, name);
}

DroskErrorRef TiffDebugHandler::writeHistogram(const IemHistogram &histogram, const char *name) {
  if (level <= 0) return DroskErrorRef();
  return tiff_debug_handler::guarded("writeHistogram", "Caught exception. ", __LINE__, __LINE__, [&] {
    // Anything thrown while saving, an IemError included, is turned into a status by guarded.
    saveHistogram(histogram, makeFileName(name, ".hist"));
    return DroskErrorRef();
  });
}

template <class T>
DroskErrorRef TiffDebugHandler::writeBuffer(std::int32_t planes, std::int32_t rows, std::int32_t cols,
                                            const T *buffer, const char *name) {
  using tiff_debug_handler::guarded;
  using tiff_debug_handler::status;
  using tiff_debug_handler::WriterLock;
  if (level <= 0) return DroskErrorRef();
  return guarded("writeTPlanarBuffer", "Caught DroskError: ", __LINE__, __LINE__, [&] {
    // Taken again when the call comes from writeImage, on the same thread; with a non-recursive
    // mutex that path would block on itself.
    const WriterLock lock;
    if (buffer == nullptr) return status("writeTPlanarBuffer", __LINE__, "pBuffer == NULL.");
    // The caller keeps its buffer: the source's wrapper (which refuses a
    // shape without samples) neither copies nor frees it, and the graph
    // only reads it. Sink, then source and wrapper go before the lock.
    const ImaDataType type(std::is_same_v<T, short> ? ImaDataType::Short : ImaDataType::UnsignedChar);
    // The source takes cols before rows, the reverse of this function's own parameters. Both are
    // plain 32-bit integers, so a swap would compile unnoticed. T is short or unsigned char, the
    // two types the public overloads pass, which is why the type choice has two outcomes.
    const DroskSmartPtr<ImaTransform> source(
        new ImaMemorySourceOperation(reinterpret_cast<std::uint8_t *>(const_cast<T *>(buffer)), type, cols, rows,
                                     planes, BandInterleaved, ConstDroskSmartPtr<ImaColorSpace>(), false));
    const DroskSmartPtr<ImaTiffImageSink> sink(new ImaTiffImageSink(source, makeFileName(name, ".tif")));
    sink->render(DroskSmartPtr<ImaDataDesc>(), DroskSmartPtr<ImaRenderContext>());
    return DroskErrorRef();
  });
}

DroskErrorRef TiffDebugHandler::writeTPlanarBuffer(std::int32_t planes, std::int32_t rows, std::int32_t cols,
                                                   const short *buffer, const char *name) {
  return writeBuffer(planes, rows, cols, buffer, name);
}

DroskErrorRef TiffDebugHandler::writeTPlanarBuffer(std::int32_t planes, std::int32_t rows, std::int32_t cols,
                                                   const unsigned char *buffer, const char *name) {
  return writeBuffer(planes, rows, cols, buffer, name);
}

// The image's own block when its planes follow one another in memory (by
// their addresses, whatever the image says it owns); otherwise the planes
// copied one after another into a buffer of the call's own.
template <class T>
DroskErrorRef TiffDebugHandler::writeImagePlanes(const IemImage &image, const char *name) {
  const IemTImage<T> typed(image);
  const std::int32_t planes = typed.getNumPlanes(), rows = typed.getRows(), cols = typed.getCols();
  const std::size_t planeSize = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
  const T *first = typed.getTPlane(0).getData();
  // For three planes of 4 rows and 5 columns, planeSize is 20, so the planes must start at first,
  // first + 20 and first + 40. The loop stops at the first plane that does not fit, and a single
  // plane always passes.
  bool consecutive = true;
  for (std::int32_t p = 1; p < planes && consecutive; ++p)
    consecutive = typed.getTPlane(p).getData() == first + static_cast<std::size_t>(p) * planeSize;
  // Goes through the virtual writeTPlanarBuffer, so a derived handler that overrides it also
  // receives images. Failures in the TIFF step carry that writer's name, as its own guard catches
  // them before writeImage's.
  if (consecutive) return writeTPlanarBuffer(planes, rows, cols, first, name);
  // Lives until the call below returns, which is long enough because the file is rendered within
  // that call.
  std::vector<T> buffer(static_cast<std::size_t>(planes) * planeSize);
  for (std::int32_t p = 0; p < planes; ++p) {
    const T *data = typed.getTPlane(p).getData();
    std::copy(data, data + planeSize, buffer.begin() + static_cast<std::ptrdiff_t>(p * planeSize));
  }
  return writeTPlanarBuffer(planes, rows, cols, buffer.data(), name);
}

DroskErrorRef TiffDebugHandler::writeImage(const IemImage &image, const char *name) {
  using tiff_debug_handler::guarded;
  using tiff_debug_handler::status;
  using tiff_debug_handler::WriterLock;
  if (level <= 0) return DroskErrorRef();
  return guarded("writeImage", "Caught DroskError: ", __LINE__, __LINE__, [&] {
    // Held over the inspection and any copying of the planes as well as the write, which locks
    // again further down.
    const WriterLock lock;
    // Must precede the type switch and the plane access, which rely on a valid image.
    if (!image.isValid()) return status("writeImage", __LINE__, "Image is not valid.");
    switch (image.getType().getCode()) {
      case 2:
        return writeImagePlanes<unsigned char>(image, name);
      case 3:
        return writeImagePlanes<short>(image, name);
      default:
        return status("writeImage", __LINE__, "Unsupported type.");
    }
  });
}

DroskErrorRef TiffDebugHandler::writePlane(const IemPlane &plane, const char *name) {
  using tiff_debug_handler::guarded;
  using tiff_debug_handler::status;
  if (level <= 0) return DroskErrorRef();
  return guarded("writePlane", "Caught DroskError: ", __LINE__, __LINE__, [&] {
    // No lock is taken here; writeTPlanarBuffer takes it once the plane has been checked.
    if (!plane.isValid()) return status("writePlane", __LINE__, "Plane is not valid.");
    switch (plane.dataType().getCode()) {
      case 2:
        // The temporary typed handle lasts until the end of the full expression, so its data
        // pointer stays usable for the whole write.
        return writeTPlanarBuffer(1, plane.getRows(), plane.getCols(), IemTPlane<unsigned char>(plane).getData(), name);
      case 3:
        return writeTPlanarBuffer(1, plane.getRows(), plane.getCols(), IemTPlane<short>(plane).getData(), name);
      default:
        return status("writePlane", __LINE__, "Unsupported type.");
    }
  });
}
