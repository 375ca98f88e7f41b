#include <algorithm>
#include <cstring>

#include "RE_DetectorImage.h"

void RE_Name(JImage8 &image, const char *text) {
  std::fill(image.name, image.name + sizeof image.name, '\0');
  if (text != nullptr) std::copy_n(text, std::min(std::strlen(text), JImage8::kNameLength), image.name);
}

void RE_Name(JImage16 &image, const char *text) {
  std::fill(image.name, image.name + sizeof image.name, '\0');
  if (text != nullptr) std::copy_n(text, std::min(std::strlen(text), JImage16::kNameLength), image.name);
}
