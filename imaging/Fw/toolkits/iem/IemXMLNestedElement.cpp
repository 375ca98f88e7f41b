/*
 * Nests XML objects by handing the stream to each child in turn between an opening and a closing
 * tag line. Reading fills the children already present, so their number, order and types must
 * match the text.
 */
#include "IemXMLNestedElement.h"

#include <memory>

#include "iemXMLLines.h"

IemXMLNestedElement::~IemXMLNestedElement() = default;

std::ostream &IemXMLNestedElement::write(std::ostream &stream) const {
  stream << " <" << name << ">\n";
  for (const DroskSmartPtr<IemXMLBase> &child : children) child->write(stream);
  return stream << " </" << name << ">\n";
}

void IemXMLNestedElement::read(std::istream &stream) {
  readXMLTag(stream, name, false);
  for (const DroskSmartPtr<IemXMLBase> &child : children) child->read(stream);
  readXMLTag(stream, "/" + name, false);
}

IemXMLBase *IemXMLNestedElement::clone() const {
  // Held by unique_ptr so that a child failing to clone does not leak the half-built copy.
  std::unique_ptr<IemXMLNestedElement> copy(new IemXMLNestedElement(name));
  for (const DroskSmartPtr<IemXMLBase> &child : children) copy->addChild(DroskSmartPtr<IemXMLBase>(child->clone()));
  return copy.release();
}
