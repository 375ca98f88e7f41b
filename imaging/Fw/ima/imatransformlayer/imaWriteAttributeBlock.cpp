/*
 * Writes the label, the attribute lines and the closing brace; the opening brace is not written
 * here and has to come from the caller.
 */
#include "imaWriteAttributeBlock.h"

#include "ImaTransform.h"

void imaWriteAttributeBlock(const ImaTransform &transform, std::ostream &stream, const char *ownName,
                            const std::function<void(std::ostream &)> &ownLine) {
  stream << "label = \"" << transform.label << "\"\n";
  for (std::size_t i = 0; i < transform.getAttributeCount(); ++i) {
    const DroskSmartPtr<ImaAttribute> attribute = transform.getAttributeByIndex(i);
    if (ownName != nullptr && attribute->getName() == ownName) {
      // Calling an empty std::function throws, so an ownName that matches needs a real ownLine.
      ownLine(stream);
      continue;
    }
    stream << "\t" << attribute->getName() << " = ";
    attribute->writeValue(stream);
    stream << " ;\n";
  }
  stream << "}\n";
}
