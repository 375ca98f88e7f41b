/*
 * Manages images stored plane after plane in one sample block, which the image either owns or
 * borrows. The size fields are set first; allocate() then derives the counts and byte sizes and
 * obtains or adopts the block. ownsSamples decides whether release() frees it, and status is
 * nonzero after a failed allocation.
 */
#include "JImage.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "RE_Lanes.h"

namespace JImageFile {
// Readers that run a few samples ahead never touch memory after the block.
constexpr std::uint32_t kGuardBytes = 8;
}  // namespace JImageFile

template <class Sample>
JImage<Sample>::JImage(const JImage &other) {
  // assign() compares the current sizes and may free the current block, so the members need
  // defined values first.
  clear();
  assign(other);
}

// Forgets the block without freeing it; an image that may own one has to go through release().
template <class Sample>
void JImage<Sample>::clear() {
  std::memset(name, 0, sizeof name);
  samples = nullptr;
  width = height = planes = 0;
  minValue = 0;
  maxValue = 255;
  levels = 256;
  planeSamples = totalSamples = 0;
  lineBytes = planeBytes = totalBytes = 0;
  ownsSamples = 0;
  status = 0;
}

template <class Sample>
void JImage<Sample>::setName(const char *text) {
  std::memset(name, 0, sizeof name);
  if (text != nullptr) std::strncpy(name, text, kNameLength);
}

template <class Sample>
void JImage<Sample>::allocate() {
  if (width <= 0 || height <= 0 || planes <= 0) {
    status = kJImageBadSize;
    return;
  }
  planeSamples = width * height;
  totalSamples = planeSamples * planes;
  lineBytes = static_cast<std::uint32_t>(width) * sizeof(Sample);
  planeBytes = lineBytes * static_cast<std::uint32_t>(height);
  totalBytes = planeBytes * static_cast<std::uint32_t>(planes);
  // A block that is already set counts as borrowed. An owned block must be released before coming
  // here, or nobody would free it afterwards.
  if (samples != nullptr) {
    ownsSamples = 0;
  } else {
    auto *block = new (std::nothrow) unsigned char[totalBytes + JImageFile::kGuardBytes];
    if (block == nullptr) {
      release();
      // Set after release(), which resets status to 0.
      status = kJImageOutOfMemory;
      return;
    }
    // Only the guard bytes are zeroed; the samples themselves stay uninitialised until someone
    // fills them.
    std::memset(block + totalBytes, 0, JImageFile::kGuardBytes);
    samples = reinterpret_cast<Sample *>(block);
    ownsSamples = 1;
  }
  status = 0;
}

template <class Sample>
void JImage<Sample>::release() {
  // The block was allocated as unsigned char, so it has to be deleted as that type.
  if (ownsSamples != 0) delete[] reinterpret_cast<unsigned char *>(samples);
  clear();
}

// Returns null on any failure, so a non-null image has its block ready. The caller owns the image
// and must delete it.
template <class Sample>
JImage<Sample> *JImage<Sample>::create(const char *name, std::int32_t width, std::int32_t height,
                                       std::int32_t planes, std::int32_t maxValue) {
  auto *image = new (std::nothrow) JImage;
  if (image == nullptr) return nullptr;
  image->setName(name);
  // Sizes beyond the record's 16-bit fields are refused like non-positive
  // ones instead of wrapping into a different image.
  const auto fits = [](std::int32_t v) { return v > 0 && v <= INT16_MAX; };
  if (!fits(width) || !fits(height) || !fits(planes)) {
    delete image;
    return nullptr;
  }
  image->width = static_cast<std::int16_t>(width);
  image->height = static_cast<std::int16_t>(height);
  image->planes = static_cast<std::int16_t>(planes);
  image->minValue = 0;
  image->maxValue = maxValue;
  image->levels = maxValue + 1;
  image->allocate();
  if (image->status != 0) {
    delete image;
    return nullptr;
  }
  return image;
}

// Does not release anything itself: a block still held here is treated as borrowed by allocate().
template <class Sample>
void JImage<Sample>::setSize(const char *text, std::int16_t w, std::int16_t h, std::int16_t p, std::int32_t maxV) {
  setName(text);
  width = w;
  height = h;
  planes = p;
  maxValue = maxV;
  // The present minValue is kept and counted in: 0 with maxV 4095 gives 4096 levels.
  levels = maxValue - minValue + 1;
  allocate();
}

template <class Sample>
void JImage<Sample>::setSize(const char *text, std::int16_t w, std::int16_t h, std::int16_t p) {
  // This also resets maxValue, so the call below passes 255 on, whatever the image had before.
  release();
  setSize(text, w, h, p, maxValue);
}

template <class Sample>
void JImage<Sample>::wrap(const char *text, Sample *block, std::int16_t w, std::int16_t h, std::int16_t p,
                          std::int32_t maxV) {
  release();
  // Set after release(), which would clear it, and before setSize(), so that allocate() adopts
  // this block instead of making one.
  samples = block;
  setSize(text, w, h, p, maxV);
  ownsSamples = 0;
}

// Returns -1 when the sizes differ. A missing block on either side, or one shared by both, copies
// nothing and still returns 0.
template <class Sample>
std::int32_t JImage<Sample>::copySamples(const JImage &other) {
  if (width != other.width || height != other.height || planes != other.planes) return -1;
  if (samples != nullptr && other.samples != nullptr && samples != other.samples)
    std::memcpy(samples, other.samples, totalBytes);
  return 0;
}

template <class Sample>
JImage<Sample> &JImage<Sample>::assign(const JImage &other) {
  // Self-assignment has to stop here, before the steps below free or replace the block being read.
  if (this == &other) return *this;
  bool sizeChanged = false;
  // With equal sizes an owned block is kept and overwritten, which saves a new allocation.
  if (width != other.width || height != other.height || planes != other.planes) {
    release();
    width = other.width;
    height = other.height;
    planes = other.planes;
    sizeChanged = true;
  }
  std::memcpy(name, other.name, sizeof name);
  levels = other.levels;
  minValue = other.minValue;
  maxValue = other.maxValue;
  if (other.ownsSamples == 0) {
    // A borrowed block stays borrowed: the copy shares it.
    if (ownsSamples != 0) delete[] reinterpret_cast<unsigned char *>(samples);
    samples = other.samples;
    // Finds samples set and so marks the block as borrowed; the derived sizes are refreshed too.
    allocate();
  } else if (sizeChanged || samples == nullptr) {
    samples = nullptr;
    allocate();
  }
  if (status != 0) return *this;
  if (ownsSamples != 0) copySamples(other);
  return *this;
}

// The result is a new array the caller must free with delete[]. It is null unless there are
// exactly three planes, samples and enough memory.
template <class Sample>
Sample *JImage<Sample>::interleaveRgb() const {
  if (planes != 3 || samples == nullptr) return nullptr;
  auto *block = new (std::nothrow) Sample[static_cast<std::size_t>(totalSamples)];
  if (block == nullptr) return nullptr;
  const Sample *p1 = plane(1), *p2 = plane(2), *p3 = plane(3);
  // Pixel 2, for instance, fills entries 6, 7 and 8 with its values from planes 1, 2 and 3.
  for (std::int32_t i = 0; i < planeSamples; ++i) {
    block[3 * i] = p1[i];
    block[3 * i + 1] = p2[i];
    block[3 * i + 2] = p3[i];
  }
  return block;
}

// Writes the raw samples in memory order, with no header and in the machine's byte order. The
// return value is 0 in every case; a failed write shows only in the stream's state.
template <class Sample>
std::int32_t JImage<Sample>::writeSamples(std::ostream &stream) const {
  if (samples != nullptr) stream.write(reinterpret_cast<const char *>(samples), totalBytes);
  return 0;
}

template <class Sample>
void JImage<Sample>::zeroSamples() {
  if (samples != nullptr) std::memset(samples, 0, totalBytes);
}

template <class Sample>
void JImage<Sample>::fill(Sample value) {
  if (samples != nullptr) std::fill(samples, samples + totalSamples, value);
}

// The copy gets its own block even when this image borrows one. Name and minValue are not carried
// over: they become empty and 0.
template <class Sample>
JImage<Sample> *JImage<Sample>::clone() const {
  if (!isUsable()) return nullptr;
  JImage *copy = create(nullptr, width, height, planes, maxValue);
  if (copy != nullptr) copy->copySamples(*this);
  return copy;
}

// Covers all planes, whereas binariseFast() changes plane 1 only.
template <class Sample>
void JImage<Sample>::binarise(Sample value) {
  if (samples == nullptr) return;
  for (std::int32_t i = 0; i < totalSamples; ++i)
    samples[i] = samples[i] == value ? static_cast<Sample>(255) : static_cast<Sample>(0);
}

template <class Sample>
void JImage<Sample>::binariseFast(Sample value) {
  if (samples == nullptr) return;
  Sample *first = plane(1);
  std::int32_t i = 0;
  if constexpr (sizeof(Sample) == 1) {
    const re_lanes::Bytes wanted = re_lanes::splatByte(static_cast<std::uint8_t>(value));
    for (; i + 8 <= planeSamples; i += 8) {
      auto *at = reinterpret_cast<std::uint8_t *>(first + i);
      // The mask is stored as the result, so each lane must be 255 for an equal byte and 0
      // otherwise, as in the loop below.
      const re_lanes::Bytes mask = re_lanes::compareEqual(re_lanes::loadBytes(at), wanted);
      std::copy(mask.lane.begin(), mask.lane.end(), at);
    }
  }
  // Finishes what the groups of eight left: of 21 byte samples, the last five. Wider sample types
  // are handled here entirely.
  for (; i < planeSamples; ++i) first[i] = first[i] == value ? static_cast<Sample>(255) : static_cast<Sample>(0);
}

// y and p count from 1, and a position outside the image gives false. Only every step-th sample is
// tested: width 10 with step 4 looks at x = 0, 4 and 8.
template <class Sample>
bool JImage<Sample>::rowHas(Sample value, std::int32_t step, std::int32_t y, std::int32_t p) const {
  if (samples == nullptr || step < 1 || y < 1 || y > height || p < 1 || p > planes) return false;
  const Sample *line = row(y, p);
  for (std::int32_t x = 0; x < width; x += step)
    if (line[x] == value) return true;
  return false;
}

template <class Sample>
bool JImage<Sample>::columnHas(Sample value, std::int32_t step, std::int32_t x, std::int32_t p) const {
  if (samples == nullptr || step < 1 || x < 1 || x > width || p < 1 || p > planes) return false;
  // Rows count from 1 here: height 10 with step 4 tests rows 1, 5 and 9.
  for (std::int32_t y = 1; y <= height; y += step)
    if (at(x, y, p) == value) return true;
  return false;
}

template <class Sample>
void JImage<Sample>::replaceValue(Sample from, Sample to, std::int32_t p) {
  if (samples == nullptr || p < 1 || p > planes) return;
  Sample *first = plane(p);
  std::replace(first, first + planeSamples, from, to);
}

// The member bodies are visible only here, so these are the sample types other code can link
// against.
template class JImage<std::uint8_t>;
template class JImage<std::int16_t>;
template class JImage<std::int32_t>;
