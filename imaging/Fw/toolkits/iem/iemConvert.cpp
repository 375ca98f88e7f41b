/*
 * Converts planes and images between byte, short and float elements. The plane form validates the
 * input, allocates the output and chooses a rule; two nested switches, output type first and input
 * type second, then turn the run-time type codes into template arguments for one typed loop. The
 * image form repeats this for each plane, while the typed entry points go straight to the loop.
 */
#include "iemConvert.h"

#include <cstring>
#include <type_traits>

#include "IemError.h"
#include "iemElementConverters.h"
#include "iemFormat.h"

namespace iem_convert {

template <class A, class B>
inline B lowBits(A value) {
  if constexpr (std::is_same_v<A, float> && !std::is_same_v<B, float>) {
    // Going through 64 bits keeps the cast defined for values outside B: 300.7 becomes 300 and is
    // stored in a byte as 44, and -1.5 becomes -1 and is stored as 255.
    return static_cast<B>(iemTruncateToInt64Bits(value));
  } else if constexpr (std::is_same_v<A, short> && std::is_same_v<B, unsigned char>) {
    // Keeps the low eight bits, so -1 gives 255 and 256 gives 0.
    return static_cast<unsigned char>(static_cast<std::uint16_t>(value));
  } else {  // same type or widening: the exact value
    return static_cast<B>(value);
  }
}

// Passed as a template argument, so the rule is settled at compile time for each instantiation of
// the loop.
enum class Rule { kClip, kSansClip };

template <class A, class B>
void checkSizes(const IemTPlane<A> &in, const IemTPlane<B> &out) {
  // Both planes are validated before their sizes are compared, and all of this happens before the
  // first write.
  in.checkValid();
  out.checkValid();
  if (in.getRows() != out.getRows() || in.getCols() != out.getCols())
    throw IemError(IemErrDimensionMismatch, "iemConvert: Dimension Mismatch", "IemConvert", __LINE__);
}

template <Rule rule, class A, class B>
IemTPlane<B> &convertTyped(const IemTPlane<A> &in, IemTPlane<B> &out) {
  checkSizes(in, out);
  const A *source = in.getData();
  B *target = out.getData();
  const std::size_t count = static_cast<std::size_t>(in.getRows()) * static_cast<std::size_t>(in.getCols());
  // A copy of the same type, under the non-clipping rule a float too, is
  // one block move (bit for bit).
  if constexpr (std::is_same_v<A, B> && (rule == Rule::kSansClip || !std::is_same_v<A, float>)) {
    // Float to float under the clipping rule must not take this path, because infinities have to
    // be clamped element by element.
    std::memcpy(target, source, count * sizeof(A));
  } else {
    for (std::size_t i = 0; i < count; ++i)
      target[i] = rule == Rule::kClip ? iemClipElement<A, B>(source[i]) : lowBits<A, B>(source[i]);
  }
  return out;
}

template <Rule rule, class B>
bool dispatchInput(const IemPlane &in, IemPlane &out) {
  // The typed plane is a view on the elements of `out`; the converted values reach the caller only
  // through that sharing, as nothing is assigned back to `out`.
  IemTPlane<B> typedOut(out);
  switch (in.dataType().getCode()) {
    case 2:
      convertTyped<rule>(IemTPlane<unsigned char>(in), typedOut);
      return true;
    case 3:
      convertTyped<rule>(IemTPlane<short>(in), typedOut);
      return true;
    case 4:
      convertTyped<rule>(IemTPlane<float>(in), typedOut);
      return true;
    default:
      return false;
  }
}

// False when either element type has no worker.
template <Rule rule>
bool dispatch(const IemPlane &in, IemPlane &out) {
  switch (out.dataType().getCode()) {
    case 2:
      return dispatchInput<rule, unsigned char>(in, out);
    case 3:
      return dispatchInput<rule, short>(in, out);
    case 4:
      return dispatchInput<rule, float>(in, out);
    default:
      return false;
  }
}

std::string unsupported(const IemPlane &in) { return iemFormat("%s (in PLANE_DISPATCH)", in.dataType().getName()); }

}  // namespace iem_convert

IemPlane iemConvert(const IemPlane &in, const IemType &outType, const std::int32_t &sansClip) {
  using iem_convert::Rule;
  in.checkValid("iemConvert");
  IemPlane out(outType, in.getRows(), in.getCols());
  out.checkValid("iemConvert");
  if (sansClip != 0) {
    if (!iem_convert::dispatch<Rule::kSansClip>(in, out))
      throw IemError(IemErrUnsupportedPixelType, iem_convert::unsupported(in), "IemConvert", __LINE__);
  } else if (in.dataType() > outType) {
    // Relies on the ordering of IemType to recognise narrowing: a float input with a byte output
    // clips, so 300.7 is stored as 255 rather than 44.
    if (!iem_convert::dispatch<Rule::kClip>(in, out))
      throw IemError(IemErrUnsupportedPixelType, iem_convert::unsupported(in), "IemConvert", __LINE__);
  } else {
    // Widening is exact under either rule. Float to float also lands here, so infinities and NaN
    // payloads survive, unlike in the typed iemConvert, which clamps infinities.
    if (!iem_convert::dispatch<Rule::kSansClip>(in, out))
      throw IemError(IemErrUnsupportedPixelType, iem_convert::unsupported(in), "IemConvert", __LINE__);
  }
  return out;
}

IemPlane iemConvert(const IemPlane &in, const IemType &outType) { return iemConvert(in, outType, 0); }

IemImage iemConvert(const IemImage &in, const IemType &outType, const std::int32_t &sansClip) {
  // The body is tested first because the next line already asks the image for its plane count and
  // size.
  if (in.getBody() == nullptr) throw IemError(IemErrInvalidObject, "", "IemConvert", __LINE__);
  IemImage out(outType, in.getNumPlanes(), in.getRows(), in.getCols());
  for (std::int32_t i = 0; i < in.getNumPlanes(); ++i) out.getPlane(i) = iemConvert(in.getPlane(i), outType, sansClip);
  return out;
}

IemImage iemConvert(const IemImage &in, const IemType &outType) { return iemConvert(in, outType, 0); }

template <class A, class B>
IemTPlane<B> &iemConvert(const IemTPlane<A> &in, IemTPlane<B> &out) {
  return iem_convert::convertTyped<iem_convert::Rule::kClip>(in, out);
}

template <class A, class B>
IemTPlane<B> &iemConvertSansClip(const IemTPlane<A> &in, IemTPlane<B> &out) {
  return iem_convert::convertTyped<iem_convert::Rule::kSansClip>(in, out);
}

// Instantiates both typed workers for one pair of types. Expanded for three sources and three
// targets, this covers all nine pairs; a new element type needs a line here as well as a case in
// both switches.
#define IEM_CONVERT_PAIR(A, B)                                                  \
  template IemTPlane<B> &iemConvert<A, B>(const IemTPlane<A> &, IemTPlane<B> &); \
  template IemTPlane<B> &iemConvertSansClip<A, B>(const IemTPlane<A> &, IemTPlane<B> &);
#define IEM_CONVERT_FROM(A)           \
  IEM_CONVERT_PAIR(A, unsigned char) \
  IEM_CONVERT_PAIR(A, short)         \
  IEM_CONVERT_PAIR(A, float)
IEM_CONVERT_FROM(unsigned char)
IEM_CONVERT_FROM(short)
IEM_CONVERT_FROM(float)
