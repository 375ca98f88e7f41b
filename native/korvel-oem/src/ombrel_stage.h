// Dust and scratch removal with the emulated infrared defect-correction
// library, one frame at a time.
//
// The library works on 14-bit samples and the frames are 16-bit, so a frame
// is brought into the library's range on the way in, and only the pixels the
// library changed are brought back on the way out: every other pixel keeps
// its exact input value.
//
// Each host thread that removes dust keeps its own emulated session (library
// start-up and engine included) from its first frame until the thread ends;
// sessions of different threads share nothing and take no lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "ombrel_session.h"
#include "pixel_maps.h"

namespace korvel {

// A frame after dust removal.
struct OmbrelFrame {
  Array3<std::uint16_t> image;  // rows × columns × 3, a fresh array
  Array2<std::uint8_t> changed;  // 1 where the library changed the pixel
  std::size_t changed_pixels = 0;  // the number of 1 entries in `changed`
};

// What the library made of a frame in its own range.
struct OmbrelProcessed {
  Array3<std::uint16_t> planes;  // corrected visible samples, rows × columns × 3, 14-bit
  std::uint32_t examined = 0;    // samples the defect count looked at
  std::uint32_t defective = 0;   // of those, the ones it found defective
};

// The calling thread's session with its open engine.
struct OmbrelSlot {
  std::unique_ptr<EmuSession> session;
  std::uint32_t engine = 0;
};

// The calling thread's session, created from `library` on first use (the
// path is not looked at again while the session lives). A creation that
// fails throws its error and leaves the thread without a session, so the
// next call tries again from scratch.
OmbrelSlot &oem_ombrel_session(const std::filesystem::path &library);

// Removes dust from one frame in the calling thread's session: `visible` is
// rows × columns × 3 (any strides), `infrared` the same rows × columns, and
// `mode` (0 or 1) goes to the library as it is. Throws the session's or the
// library's error text; the session stays for the thread's next frame.
OmbrelFrame oem_ombrel_frame(const std::filesystem::path &library, ImageOf<const std::uint16_t> visible,
                             ArrayView2<const std::uint16_t> infrared, std::int32_t mode);

// The same work in a given session: conversion, the library's correction,
// the changed mask and the merge back.
OmbrelFrame oem_ombrel_correct(EmuSession &session, std::uint32_t engine, ImageOf<const std::uint16_t> visible,
                               ArrayView2<const std::uint16_t> infrared, std::int32_t mode);

// The guest work on samples already in the library's range: the planes go
// into one heap block, PelluxOmbrelProcess corrects them and
// PelluxOmbrelDefectCount counts the result. "PelluxOmbrelProcess returned
// <code>" when the library refuses the frame.
OmbrelProcessed oem_ombrel_process(EmuSession &session, std::uint32_t engine,
                                   ImageOf<const std::uint16_t> visible, ArrayView2<const std::uint16_t> infrared,
                                   std::int32_t mode);

// ---- the sample conversions ----

// A visible sample into the library's range: (x − 300) / 4, limited to
// 0 … 16383, truncated.
std::uint16_t ombrel_visible_in(std::uint16_t sample);
// An infrared sample: x / 4 rounded down.
std::uint16_t ombrel_infrared_in(std::uint16_t sample);
// A corrected sample back: c × 4 + 300, rounded, limited to 65535.
std::uint16_t ombrel_visible_out(std::uint16_t corrected);

}  // namespace korvel
