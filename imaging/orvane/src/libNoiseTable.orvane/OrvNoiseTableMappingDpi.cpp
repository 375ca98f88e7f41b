/*
 * Reads the mapping through the base class, adding only its own form and a clone that answers null
 * when memory or the copying fails.
 */
#include "OrvNoiseTableMappingDpi.h"

#include <new>

namespace orv_noise_table_mapping_dpi {

constexpr OrvMappingDpiForm kForm{"OrvNoiseTableMappingDpi", false};

}  // namespace orv_noise_table_mapping_dpi

OrvNoiseTableMappingDpi::OrvNoiseTableMappingDpi(const std::string &path)
    : OrvMappingDpi(path, orv_noise_table_mapping_dpi::kForm) {}

OrvDPI *OrvNoiseTableMappingDpi::clone() {
  try {
    return new (std::nothrow) OrvNoiseTableMappingDpi(*this);
  } catch (...) {
    return nullptr;
  }
}
