// The toolkit's own SAX interface, the base of its XML readers. The parser
// behind it (host builds only) reports local names as narrow UTF-8 texts
// and character data as UTF-16; every event does nothing by default, and
// character data goes to a text hook.
#pragma once

#include <cstddef>
#include <string>

#include "ptstring.h"

// The attributes of one start tag, in document order.
class PmtSAX2Attributes {
 public:
  virtual ~PmtSAX2Attributes() = default;
  virtual std::size_t getLength() const = 0;
  // The local name; an attribute of the XML schema instance namespace
  // answers "xsi:" and its local name.
  virtual ptstring<char> getLocalName(std::size_t index) const = 0;
  virtual std::u16string getValue(std::size_t index) const = 0;
};

class PmtSAX2DefaultHandler {
 public:
  PmtSAX2DefaultHandler() = default;
  PmtSAX2DefaultHandler(const PmtSAX2DefaultHandler &) = delete;
  PmtSAX2DefaultHandler &operator=(const PmtSAX2DefaultHandler &) = delete;
  virtual ~PmtSAX2DefaultHandler() = default;

  virtual void startElement(const ptstring<char> &, const PmtSAX2Attributes &) {}
  virtual void endElement(const ptstring<char> &) {}
  virtual void characters(const char16_t *chars, std::size_t length) { text(chars, length); }

 protected:
  virtual void text(const char16_t *, std::size_t) {}
};
