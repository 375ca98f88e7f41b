#include "ImaColorSpaceFamily.h"

#include "ImaColorSpaceRegistry.h"

std::string ima_color_space_family::channelName(const char *const *names, std::size_t count, std::int32_t band) {
  if (count == 1) return names[0];
  if (band < 0 || static_cast<std::size_t>(band) >= count) return std::string();
  return names[band];
}

namespace ima_color_space_family {

// One registration per class, made when the library loads, with a
// prototype of the table's band count and range.
template <class Space>
ConstDroskSmartPtr<ImaColorSpace> prototypeOf(Space *space) {
  return ConstDroskSmartPtr<ImaColorSpace>(space);
}

#define IMA_COLOR_SPACE_REGISTRATION(Class, Base, shortName, bands, low, high, ...) \
  const ImaColorSpaceRegistration Class##Registration(prototypeOf(new Class(low, high)), shortName);

// Static objects of one file are made in the order they are written.
IMA_COLOR_SPACE_FAMILY_BEFORE_GENERIC(IMA_COLOR_SPACE_REGISTRATION)
const ImaColorSpaceRegistration genericRegistration(prototypeOf(new ImaGenericColorSpace(3, 0, 255)), "Generic");
IMA_COLOR_SPACE_FAMILY_AFTER_GENERIC(IMA_COLOR_SPACE_REGISTRATION)

}  // namespace ima_color_space_family
