// Small JPEG marker streams for the parser tests, built byte by byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ExifParser.h"

namespace exif_test_jpeg {

using Bytes = std::vector<unsigned char>;

// High byte first, as JPEG stores markers and lengths; Tiff::le16 writes the opposite order. Bits
// above the lower 16 are dropped.
inline void word(Bytes &out, unsigned v) {
  out.push_back(static_cast<unsigned char>(v >> 8));
  out.push_back(static_cast<unsigned char>(v));
}

// A segment: marker, length and payload.
inline Bytes segment(unsigned marker, const Bytes &payload) {
  Bytes out;
  word(out, marker);
  // The length counts its own two bytes but not the marker: a 65-byte payload gives 67. Payloads
  // must stay at or below 65533 bytes, or the field wraps.
  word(out, static_cast<unsigned>(payload.size() + 2));
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

inline Bytes text(const std::string &s) { return Bytes(s.begin(), s.end()); }

inline Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes &p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A 3-component baseline frame header of the given size, 2x1 luma sampling.
inline Bytes frame(unsigned width, unsigned height) {
  return segment(0xFFC0, {8, static_cast<unsigned char>(height >> 8), static_cast<unsigned char>(height),
                          static_cast<unsigned char>(width >> 8), static_cast<unsigned char>(width), 3, 1, 0x21, 0, 2,
                          0x11, 1, 3, 0x11, 1});
}

inline Bytes quantTable(unsigned char indexByte) {
  // One index byte and 64 values of 1, the size of a table with 8-bit values, so the upper half of
  // indexByte has to be 0.
  Bytes payload(65, 1);
  payload[0] = indexByte;
  return segment(0xFFDB, payload);
}

inline Bytes startOfScan() { return segment(0xFFDA, {1, 1, 0, 0, 63, 0}); }

// A little-endian TIFF structure: header, IFD0 with the given 12-byte
// entries and next link; `tail` follows it.
struct Tiff {
  Bytes bytes;
  static void le16(Bytes &out, unsigned v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
  }
  static void le32(Bytes &out, std::uint32_t v) {
    le16(out, v & 0xFFFFu);
    le16(out, v >> 16);
  }
  static Bytes entry(unsigned tag, unsigned type, std::uint32_t count, std::uint32_t value) {
    Bytes out;
    le16(out, tag);
    le16(out, type);
    le32(out, count);
    le32(out, value);
    return out;
  }
};

// The default of 8 is the header's own size (2 + 2 + 4), so it points at an ifd() appended
// straight after the header.
inline Bytes tiffHeader(std::uint32_t ifd0 = 8) {
  Bytes out = text("II");
  Tiff::le16(out, 42);
  Tiff::le32(out, ifd0);
  return out;
}

inline Bytes ifd(const std::vector<Bytes> &entries, std::uint32_t next) {
  Bytes out;
  Tiff::le16(out, static_cast<unsigned>(entries.size()));
  for (const Bytes &e : entries) out.insert(out.end(), e.begin(), e.end());
  Tiff::le32(out, next);
  return out;
}

inline Bytes app1(const Bytes &tiff) {
  // TIFF offsets count from behind these six bytes, not from the start of the segment.
  Bytes payload = text("Exif");
  payload.push_back(0);
  payload.push_back(0);
  payload.insert(payload.end(), tiff.begin(), tiff.end());
  return segment(0xFFE1, payload);
}

inline Bytes soi() { return {0xFF, 0xD8}; }
inline Bytes eoi() { return {0xFF, 0xD9}; }

// Hands over a pointer into the caller's vector; the tests keep that vector in a named variable
// for as long as they use the parser.
inline int openBytes(ExifParser &parser, const Bytes &bytes) {
  return parser.OpenEXIFByBuffer(reinterpret_cast<const char *>(bytes.data()), static_cast<unsigned>(bytes.size()));
}

}  // namespace exif_test_jpeg
