#include "OrvOperand.h"

#include <cstring>

namespace orv_operand {

constexpr std::size_t kNameLimit = 1023;

}  // namespace orv_operand

OrvOperand::~OrvOperand() = default;

std::ostream &OrvOperand::print(std::ostream &stream) {
  stream << "Base OrvOperand:" << std::endl
         << "  name  = " << getName() << std::endl
         << "  type  = " << getType() << std::endl;
  return stream;
}

std::string OrvOperand::readNameField(const TagEntry &entry) {
  const auto *text = static_cast<const char *>(entry.getData());
  if (text == nullptr) return std::string();
  std::size_t length = static_cast<std::size_t>(entry.getDataCount());
  if (length > orv_operand::kNameLimit) length = orv_operand::kNameLimit;
  const void *zero = std::memchr(text, 0, length);
  if (zero != nullptr) length = static_cast<std::size_t>(static_cast<const char *>(zero) - text);
  return std::string(text, length);
}
