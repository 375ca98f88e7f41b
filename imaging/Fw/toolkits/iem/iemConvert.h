// Conversion of planes and images between element types.
//
// The clipping rule clamps to the target's range and truncates (NaN to 0,
// floats to the finite range); the non-clipping rule truncates and keeps
// the target's low bits (floats copied bit for bit). The converting forms
// clip only when narrowing (short to byte, float to byte or short) unless
// `sansClip` asks for the non-clipping rule throughout.
#pragma once

#include <cstdint>

#include "IemImage.h"
#include "IemPlane.h"
#include "IemTPlane.h"
#include "IemType.h"

// A new plane of `outType` with the elements of `in` (which must be valid;
// "Invalid object" otherwise); never shares data with `in`.
IemPlane iemConvert(const IemPlane &in, const IemType &outType, const std::int32_t &sansClip);
IemPlane iemConvert(const IemPlane &in, const IemType &outType);
// Every plane of `in`, in plane order, into a new image.
IemImage iemConvert(const IemImage &in, const IemType &outType, const std::int32_t &sansClip);
IemImage iemConvert(const IemImage &in, const IemType &outType);

// The typed workers: every element of `out` (of the size of `in`) from the
// element of `in` at its position; each returns `out`.
template <class A, class B>
IemTPlane<B> &iemConvert(const IemTPlane<A> &in, IemTPlane<B> &out);
template <class A, class B>
IemTPlane<B> &iemConvertSansClip(const IemTPlane<A> &in, IemTPlane<B> &out);
