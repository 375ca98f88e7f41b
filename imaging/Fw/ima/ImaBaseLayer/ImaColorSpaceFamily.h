// The named colour-space classes, all made from the one table below:
// class (also its readable class name, the same in every build), base (its
// kind), short name, band count and range of the
// registered prototype, whether it has alpha, the short name of its alpha
// twin (or null), whether it also has a constructor without arguments
// (range 0 to 255), and its channel names; a class with one channel name
// for several bands gives that name for every band.
#pragma once

#include "ImaGenericColorSpace.h"
#include "ImaRGBLikeColorSpace.h"
#include "ImaYCCLikeColorSpace.h"

// The family in registration order: the classes registered before the
// generic space, and those after it (the generic space is written by hand).
#define IMA_COLOR_SPACE_FAMILY_BEFORE_GENERIC(X) \
  X(PelluxRgbSpace, ImaRGBLikeColorSpace, "PelluxRgbSpace", 3, 0, 4095, false, nullptr, NO, "red", "green", "blue")    \
  X(ImaNIF8BitColorSpace, ImaRGBLikeColorSpace, "NIF-8bit", 3, 0, 255, false, nullptr, NO, "R", "G", "B")              \
  X(ImaNIFPColorSpace, ImaRGBLikeColorSpace, "NIF-Prime", 3, 0, 255, false, nullptr, NO, "R", "G", "B")                \
  X(ImaNIFColorSpace, ImaRGBLikeColorSpace, "NIF-Linear", 3, 0, 255, false, nullptr, NO, "R", "G", "B")                \
  X(ImaCIEXYZColorSpace, ImaColorSpace, "CIE-XYZ-D65", 3, 0, 255, false, nullptr, NO, "X-D65", "Y-D65", "Z-D65")       \
  X(ImaPCSXYZColorSpace, ImaColorSpace, "PCS-XYZ", 3, 0, 255, false, nullptr, YES, "X-PCS", "Y-PCS", "Z-PCS")          \
  X(ImaTSpaceColorSpace, ImaColorSpace, "TSpace", 3, 0, 255, false, nullptr, NO, "NEU", "GM", "ILL")                   \
  X(ImaUSpaceColorSpace, ImaColorSpace, "USpace", 3, 0, 255, false, nullptr, NO, "NEU", "GM", "ILL")                   \
  X(ImaRIMRGBColorSpace, ImaRGBLikeColorSpace, "RIMRGB", 3, 0, 255, false, nullptr, NO, "RIM-R", "RIM-G", "RIM-B")     \
  X(ImaCMYColorSpace, ImaColorSpace, "CMY", 3, 0, 255, false, nullptr, YES, "C", "M", "Y")                             \
  X(ImaCMYKColorSpace, ImaColorSpace, "CMYK", 4, 0, 255, false, nullptr, YES, "C", "M", "Y", "K")                      \
  X(ImaRIMMColorSpace, ImaRGBLikeColorSpace, "RIMM", 3, 0, 255, false, nullptr, NO, "R", "G", "B")                     \
  X(ImaROMMColorSpace, ImaRGBLikeColorSpace, "ROMM", 3, 0, 255, false, nullptr, NO, "R", "G", "B")                     \
  X(ImaERIMMColorSpace, ImaRGBLikeColorSpace, "ERIMM", 3, 0, 255, false, nullptr, NO, "R", "G", "B")                   \
  X(ImaRPDColorSpace, ImaRGBLikeColorSpace, "RPD", 3, 0, 255, false, nullptr, NO, "R", "G", "B")                       \
  X(ImaPCSCIELABColorSpace, ImaColorSpace, "PCS-CIELAB", 3, 0, 255, false, nullptr, YES, "L", "A", "B")                \
  X(ImaSRGBColorSpace, ImaRGBLikeColorSpace, "SRGB", 3, 0, 255, false, nullptr, NO, "R", "G", "B")                     \
  X(ImaRIMMAColorSpace, ImaRGBLikeColorSpace, "RIMMA", 4, 0, 255, true, "RIMM", NO, "R", "G", "B", "A")                \
  X(ImaROMMAColorSpace, ImaRGBLikeColorSpace, "ROMMA", 4, 0, 255, true, "ROMM", NO, "R", "G", "B", "A")                \
  X(ImaSRGBAColorSpace, ImaRGBLikeColorSpace, "SRGBA", 4, 0, 255, true, "SRGB", NO, "R", "G", "B", "A")                \
  X(ImaMXSRGBColorSpace, ImaRGBLikeColorSpace, "MXSRGB", 3, 0, 255, false, "MXSRGBA", NO, "R", "G", "B")               \
  X(ImaMXSRGBAColorSpace, ImaRGBLikeColorSpace, "MXSRGBA", 4, 0, 255, true, "MXSRGB", NO, "R", "G", "B", "A")          \
  X(ImaRIMColorSpace, ImaRGBLikeColorSpace, "RIM", 3, 0, 255, false, "RIMA", NO, "R", "G", "B")                        \
  X(ImaRIMAColorSpace, ImaRGBLikeColorSpace, "RIMA", 4, 0, 255, true, "RIM", NO, "R", "G", "B", "A")                   \
  X(ImaROMColorSpace, ImaRGBLikeColorSpace, "ROM", 3, 0, 255, false, "ROMA", NO, "R", "G", "B")                        \
  X(ImaROMAColorSpace, ImaRGBLikeColorSpace, "ROMA", 4, 0, 255, true, "ROM", NO, "R", "G", "B", "A")                   \
  X(ImaAdobeSRGBColorSpace, ImaRGBLikeColorSpace, "AdobeSRGB", 3, 0, 255, false, nullptr, NO, "R", "G", "B")           \
  X(ImaFpxYCCColorSpace, ImaYCCLikeColorSpace, "RVDYCC", 3, 0, 255, false, "RVDYCCA", NO, "Y", "C1", "C2")             \
  X(ImaFpxYCCAColorSpace, ImaYCCLikeColorSpace, "RVDYCCA", 4, 0, 255, true, "RVDYCC", NO, "Y", "C1", "C2", "A")        \
  X(ImaFpxLumColorSpace, ImaColorSpace, "Lum", 1, 0, 255, false, "LumA", NO, "Y")                                      \
  X(ImaFpxLumAColorSpace, ImaColorSpace, "LumA", 2, 0, 255, true, "Lum", NO, "Y", "A")                                 \
  X(ImaFpxRGBColorSpace, ImaRGBLikeColorSpace, "RGB", 3, 0, 255, false, "RGBA", NO, "R", "G", "B")                     \
  X(ImaFpxRGBAColorSpace, ImaRGBLikeColorSpace, "RGBA", 4, 0, 255, true, "RGB", NO, "R", "G", "B", "A")                \
  X(ImaFpxYCbCrColorSpace, ImaYCCLikeColorSpace, "YCbCr", 3, 0, 255, false, "YCbCrA", NO, "Y", "Cb", "Cr")             \
  X(ImaFpxYCbCrAColorSpace, ImaYCCLikeColorSpace, "YCbCrA", 4, 0, 255, true, "YCbCr", NO, "Y", "Cb", "Cr", "A")

// Each row is expanded twice, once into a class here and once into its registration in
// ImaColorSpaceFamily.cpp, so adding a row does both. The base named in a row must have a
// constructor taking band count, minimum and maximum. Short names such as "RGB", "Lum" and "YCbCr"
// also occur in the first table, so only the class name tells such rows apart. Every row but the
// last ends in a backslash; a line comment put between rows would swallow the rows after it, since
// the lines are joined before comments are removed.
#define IMA_COLOR_SPACE_FAMILY_AFTER_GENERIC(X) \
  X(ImaNormalizedColorSpace, ImaGenericColorSpace, "Normalized", 3, 0, 1, false, nullptr, NO, "")                      \
  X(ImaRGBColorSpace, ImaRGBLikeColorSpace, "RGB", 3, 0, 255, false, "RGBA", NO, "red", "green", "blue")               \
  X(ImaRGBAColorSpace, ImaRGBLikeColorSpace, "RGBA", 4, 0, 255, true, "RGB", NO, "red", "green", "blue", "alpha")      \
  X(ImaLumColorSpace, ImaColorSpace, "Lum", 1, 0, 255, false, nullptr, YES, "luminance")                               \
  X(ImaLumAColorSpace, ImaColorSpace, "LumA", 2, 0, 255, false, nullptr, NO, "luminance", "alpha")                     \
  X(ImaRVDYCCColorSpace, ImaYCCLikeColorSpace, "RVDYCC", 3, 0, 255, false, "RVDYCCA", YES, "Y", "C1", "C2")            \
  X(ImaRVDYCCAColorSpace, ImaYCCLikeColorSpace, "RVDYCCA", 4, 0, 255, true, "RVDYCC", NO, "Y", "C1", "C2", "A")        \
  X(ImaRVDLumColorSpace, ImaColorSpace, "RVDLum", 1, 0, 255, false, "RVDLumA", NO, "Y")                                \
  X(ImaRVDLumAColorSpace, ImaColorSpace, "RVDLumA", 2, 0, 255, true, "RVDLum", NO, "Y", "A")                           \
  X(ImaRVDRGBColorSpace, ImaRGBLikeColorSpace, "RVDRGB", 3, 0, 255, false, "RVDRGBA", NO, "R", "G", "B")               \
  X(ImaRVDRGBAColorSpace, ImaRGBLikeColorSpace, "RVDRGBA", 4, 0, 255, true, "RVDRGB", NO, "R", "G", "B", "A")          \
  X(ImaYCbCrColorSpace, ImaYCCLikeColorSpace, "YCbCr", 3, 0, 255, false, "YCbCrA", YES, "Y", "Cb", "Cr")               \
  X(ImaYCbCrAColorSpace, ImaYCCLikeColorSpace, "YCbCrA", 4, 0, 255, true, "YCbCr", YES, "Y", "Cb", "Cr", "A")

// Joins the two halves for uses where the generic space plays no part, such as declaring the
// classes. Registration expands the halves separately, because the generic space has to be
// registered between them. A row's place matters there: the registry lists registrations in the
// order they are made, and its search returns the first match. Whatever macro is passed as X must
// accept all the columns, with the channel names last as variable arguments.
#define IMA_COLOR_SPACE_FAMILY(X)          \
  IMA_COLOR_SPACE_FAMILY_BEFORE_GENERIC(X) \
  IMA_COLOR_SPACE_FAMILY_AFTER_GENERIC(X)

namespace ima_color_space_family {

// The name of a band from a class's list; a list of one name serves every
// band, and a band outside the list has none.
std::string channelName(const char *const *names, std::size_t count, std::int32_t band);

}  // namespace ima_color_space_family

// Chosen by pasting the row's YES or NO onto the macro name, so that column must hold exactly one
// of these two words; anything else leaves an unknown name in the class body. The constructor
// delegates to the one with two arguments, which takes the band count from the row:
// ImaCMYKColorSpace() has 4 bands and the range 0 to 255. The range is fixed here and does not
// come from the row's low and high columns.
#define IMA_COLOR_SPACE_DEFAULT_YES(Class) \
  Class() : Class(0, 255) {}
// Adds nothing, and the class then has no default constructor, because its constructor with two
// arguments suppresses the implicit one. Code that makes such a space must state the range, as in
// ImaSRGBColorSpace(0, 255).
#define IMA_COLOR_SPACE_DEFAULT_NO(Class)

// Builds one class from a row. The low and high columns are not used here; they reach an object
// only through the registration, so PelluxRgbSpace gets 0 to 4095 there and whatever its caller
// passes elsewhere. withBands and withRange leave this object alone, since it may be shared, and
// change a copy that starts its own reference count and keeps the flag. Only the number changes:
// withBands(5) on an ImaRGBColorSpace keeps its class, short name and alpha answer, and bands 3
// and 4 have empty names. The new values are not checked. #Class makes the class name the spelling
// in the row.
#define IMA_COLOR_SPACE_CLASS(Class, Base, shortName, bands, low, high, alpha, twin, defaultConstructor, ...)       \
  class Class : public Base {                                                                                      \
   public:                                                                                                          \
    Class(double minValue_, double maxValue_) : Base(bands, minValue_, maxValue_) {}                               \
    IMA_COLOR_SPACE_DEFAULT_##defaultConstructor(Class) ImaColorSpace *clone() const override {                    \
      return new Class(*this);                                                                                      \
    }                                                                                                               \
    std::string getChannelName(std::int32_t band) const override {                                                 \
      static const char *const names[] = {__VA_ARGS__};                                                             \
      return ima_color_space_family::channelName(names, sizeof names / sizeof names[0], band);                     \
    }                                                                                                               \
    std::string getName() const override { return shortName; }                                                    \
    std::string getClassName() const override { return #Class; }                                                  \
    bool hasAlpha() const override { return alpha; }                                                               \
    const char *getAlphaTwinName() const override { return twin; }                                                 \
    ConstDroskSmartPtr<ImaColorSpace> withBands(std::int32_t n) const override {                                   \
      Class *copy = new Class(*this);                                                                               \
      copy->numBands = n;                                                                                           \
      return ConstDroskSmartPtr<ImaColorSpace>(copy);                                                               \
    }                                                                                                               \
    ConstDroskSmartPtr<ImaColorSpace> withRange(double min, double max) const override {                           \
      Class *copy = new Class(*this);                                                                               \
      copy->minValue = min;                                                                                         \
      copy->maxValue = max;                                                                                         \
      return ConstDroskSmartPtr<ImaColorSpace>(copy);                                                               \
    }                                                                                                               \
  };

// Has to stand after the macros above and after channelName, which the generated members call.
// Member functions defined inside a class are implicitly inline, so several source files can
// include these definitions. As an example, the CMYK row becomes a class derived from
// ImaColorSpace whose constructor passes 4 bands on; getChannelName(3) gives "K", while
// getChannelName(4) is beyond the list and gives an empty string. For the one-name Lum rows the
// band index is ignored. The table macros stay defined afterwards because the registration code
// expands them again.
IMA_COLOR_SPACE_FAMILY(IMA_COLOR_SPACE_CLASS)
