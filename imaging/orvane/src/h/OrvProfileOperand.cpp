/*
 * Copies and prints the profile operand. The copy is built from the settings record alone, so dup
 * carries name and type over separately; print writes every setting, whatever the dump level.
 */
#include "OrvProfileOperand.h"

#include "orvGuard.h"

OrvErrorPtr OrvProfileOperand::dup(OrvOperand *&copy) {
  const char *const function = "OrvProfileOperand::dup";
  const char *const file = "src\\libProfile.orvane\\OrvProfileOperand";
  return orvGuard({function, file, __LINE__}, [&]() -> OrvErrorPtr {
    auto *made = new (std::nothrow) OrvProfileOperand(&settings);
    if (made == nullptr) return OrvError::create(202, function, "Failed in 'new OrvProfileOperand'.", file, __LINE__);
    // The constructor always starts with "profile" and 815, so a changed name or type would be
    // lost without these two assignments.
    made->name = name;
    made->type = type;
    // Assigned last, after the string copies that can throw, so the caller's pointer is untouched
    // on failure.
    copy = made;
    return orvNoError;
  });
}

std::ostream &OrvProfileOperand::print(std::ostream &stream) {
  stream << "OrvProfileOperand:\n  name = " << name << "\n  type = ORV_PROFILE_OPERAND\n";
  stream << "  profile1Path  = " << settings.profile1Path << "\n";
  stream << "  profile2Path  = " << settings.profile2Path << "\n";
  stream << "  dataType      = " << settings.dataType << "\n";
  stream << "  renderIntent  = " << settings.renderIntent << "\n";
  stream << "  colorSpaceBands = " << settings.colorSpaceBands << "\n";
  stream << "  colorSpaceMin = " << settings.colorSpaceMin << "\n";
  return stream << "  colorSpaceMax = " << settings.colorSpaceMax << "\n";
}
