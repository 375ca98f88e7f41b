// The block of a plain transform in the graph's text form, and the reading
// of any transform by its class name.
#include <istream>
#include <ostream>

#include "ImaAttribute.h"
#include "ImaError.h"
#include "ImaTransform.h"
#include "ImaTransformGroup.h"
#include "ImaTransformRegistryEntry.h"
#include "imaWriteAttributeBlock.h"

namespace ima_transform_text {

// Skips to just past the next opening brace; false at the end of the input
// or at a zero character.
bool skipPastBrace(std::istream &stream) {
  for (int c = stream.get(); c != std::char_traits<char>::eof(); c = stream.get()) {
    if (c == '{') return true;
    if (c == 0) return false;
  }
  return false;
}

}  // namespace ima_transform_text

bool ImaTransform::writeHeader(ImaSaveTransformVector &list, std::ostream &stream, const std::string &id,
                               std::int32_t option) {
  stream << id << " " << className() << "\n{";
  return saveAttributes(list, stream, option);
}

bool ImaTransform::saveAttributes(ImaSaveTransformVector &, std::ostream &stream, std::int32_t) {
  imaWriteAttributeBlock(*this, stream);
  return true;
}

void ImaTransform::restoreAttributes(ImaSaveTransformVector &, std::istream &stream) {
  if (!ima_transform_text::skipPastBrace(stream)) return;
  std::string word;
  while (stream >> word && word != "}") {
    std::string name = word;
    while ((stream >> std::ws) && stream.peek() != '=') {
      if (!(stream >> word)) return;
      name += " " + word;
    }
    if (!stream) return;
    char c = 0;
    if (name == "label") {
      stream >> c >> std::ws;
      stream.get();
      std::string text;
      while (text.size() < 255 && stream.peek() != '"' && stream.peek() != std::char_traits<char>::eof())
        text += static_cast<char>(stream.get());
      setLabel(text);
      stream.get();
      continue;
    }
    if (restoreKey(name, stream)) {
      while (stream >> c && c != ';') {
      }
      stream.clear(stream.rdstate() & ~std::ios::failbit);
      continue;
    }
    const DroskSmartPtr<ImaAttribute> attribute = findAttribute(name);
    if (attribute.isNull()) {
      // A name this transform lacks: the rest of its block is ignored.
      while (stream >> word && word != "}") {
      }
      return;
    }
    stream >> c >> std::ws;
    try {
      attribute->readValue(stream);
    } catch (const DroskError &error) {
      throw ImaError(13, "Exception on reading attribute " + name + ":" + error.getMessage(), "ImaTransform",
                     __LINE__);
    } catch (...) {
      throw ImaError(13, "Exception on reading attribute " + name, "ImaTransform", __LINE__);
    }
    while (stream >> c && c != ';') {
    }
    stream.clear(stream.rdstate() & ~std::ios::failbit);
  }
}

bool ImaTransform::restoreKey(const std::string &, std::istream &) { return false; }

DroskSmartPtr<ImaTransform> ImaTransform::readTransform(ImaSaveTransformVector &list, std::istream &stream) {
  return readNestedTransform(list, stream, 0);
}

DroskSmartPtr<ImaTransform> ImaTransform::readNestedTransform(ImaSaveTransformVector &list, std::istream &stream,
                                                              std::int32_t nesting) {
  stream >> std::ws;
  std::string name;
  for (int c = stream.get(); c != std::char_traits<char>::eof() && c != '\n'; c = stream.get())
    if (name.size() < 255) name += static_cast<char>(c);
  DroskSmartPtr<ImaTransform> made;
  if (name == "ImaTransformGroup") {
    made = new ImaTransformGroup();
  } else {
    const ImaTransformRegistryEntry *entry = findTransformRegistryEntry(name.c_str());
    if (entry == nullptr)
      throw ImaError(13, "Transform \"" + name + "\" was not found in the Transform Registry.", "ImaTransform",
                     __LINE__);
    made = entry->create();
  }
  if (auto *aggregate = dynamic_cast<ImaTransformAggregate *>(made.get())) aggregate->restoreNesting = nesting;
  made->restoreAttributes(list, stream);
  return made;
}
