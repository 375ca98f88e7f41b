#include "pmtParseXml.h"

#include <memory>
#include <string>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "DroskPlatform.h"
#include "PmtError.h"
#include "PmtStreamInputSource.h"
#include "PmtXmlPlatform.h"
#include "pmtNarrow.h"
#include "pmtWiden.h"

namespace pmt_parse_xml {

using namespace xercesc;

const char16_t kInstanceNamespace[] = u"http://www.w3.org/2001/XMLSchema-instance";
// Far above any definition, table or instance the toolkit reads.
constexpr std::size_t kMaxFileBytes = 32u << 20;
// Likewise for nesting. The parser looks each element's namespace up
// through every open element, so a document nested without end costs the
// square of its depth; stopping at the first element past this depth keeps
// a hostile document's cost to that of a small one.
constexpr std::size_t kMaxElementDepth = 256;

std::u16string_view view(const XMLCh *text) {
  return text == nullptr ? std::u16string_view() : std::u16string_view(text);
}

ptstring<char> narrow(const XMLCh *text) { return pmtNarrow(view(text)); }

void initialiseOnce() { PmtXmlPlatform(); }

[[noreturn]] void fail(const std::string &message) { throw PmtError(0, message.c_str(), __FILE__, __LINE__); }

class Attributes final : public PmtSAX2Attributes {
 public:
  explicit Attributes(const xercesc::Attributes &attributes) : mAttributes(attributes) {}
  std::size_t getLength() const override { return mAttributes.getLength(); }
  ptstring<char> getLocalName(std::size_t index) const override {
    const XMLCh *local = mAttributes.getLocalName(index);
    if (view(local).empty()) return narrow(mAttributes.getQName(index));
    if (view(mAttributes.getURI(index)) == kInstanceNamespace) return ptstring<char>("xsi:") + narrow(local);
    return narrow(local);
  }
  std::u16string getValue(std::size_t index) const override { return std::u16string(view(mAttributes.getValue(index))); }

 private:
  const xercesc::Attributes &mAttributes;
};

// Forwards the parser's events to the toolkit's handler and refuses what
// the toolkit's documents never need.
class Adapter final : public DefaultHandler {
 public:
  explicit Adapter(PmtSAX2DefaultHandler &handler) : mHandler(handler) {}

  void startElement(const XMLCh *const, const XMLCh *const localname, const XMLCh *const qname,
                    const xercesc::Attributes &attributes) override {
    if (++mDepth > kMaxElementDepth)
      fail("XML elements nested more than " + std::to_string(kMaxElementDepth) + " deep are not accepted (" +
           narrow(qname).str() + ")");
    mHandler.startElement(narrow(view(localname).empty() ? qname : localname), Attributes(attributes));
  }
  void endElement(const XMLCh *const, const XMLCh *const localname, const XMLCh *const qname) override {
    --mDepth;
    mHandler.endElement(narrow(view(localname).empty() ? qname : localname));
  }
  void characters(const XMLCh *const chars, const XMLSize_t length) override { mHandler.characters(chars, length); }

  void startDTD(const XMLCh *const name, const XMLCh *const, const XMLCh *const) override {
    fail("XML document type declarations are not accepted (" + narrow(name).str() + ")");
  }
  InputSource *resolveEntity(const XMLCh *const, const XMLCh *const systemId) override {
    fail("XML external entities are not read (" + narrow(systemId).str() + ")");
  }
  void fatalError(const SAXParseException &error) override {
    std::string message = "XML parse error";
    const ptstring<char> where = narrow(error.getSystemId());
    if (!where.empty()) message += " in " + where.str();
    message += " at line " + std::to_string(error.getLineNumber()) + ", column " +
               std::to_string(error.getColumnNumber()) + ": " + narrow(error.getMessage()).str();
    fail(message);
  }

 private:
  PmtSAX2DefaultHandler &mHandler;
  std::size_t mDepth = 0;
};

void parse(PmtSAX2DefaultHandler &handler, const InputSource &source) {
  initialiseOnce();
  Adapter adapter(handler);
  SecurityManager limits;
  limits.setEntityExpansionLimit(100);
  std::unique_ptr<SAX2XMLReader> reader(XMLReaderFactory::createXMLReader());
  reader->setFeature(XMLUni::fgSAX2CoreNameSpaces, true);
  reader->setFeature(XMLUni::fgSAX2CoreNameSpacePrefixes, false);
  reader->setFeature(XMLUni::fgSAX2CoreValidation, false);
  reader->setFeature(XMLUni::fgXercesSchema, false);
  reader->setFeature(XMLUni::fgXercesLoadExternalDTD, false);
  reader->setFeature(XMLUni::fgXercesDisableDefaultEntityResolution, true);
  reader->setProperty(XMLUni::fgXercesSecurityManager, &limits);
  reader->setContentHandler(&adapter);
  reader->setErrorHandler(&adapter);
  reader->setEntityResolver(&adapter);
  reader->setLexicalHandler(&adapter);
  try {
    reader->parse(source);
  } catch (const XMLException &error) {
    fail("XML input error: " + narrow(error.getMessage()).str());
  } catch (const SAXException &error) {
    fail("XML parse error: " + narrow(error.getMessage()).str());
  }
}

}  // namespace pmt_parse_xml

void pmtParseXml(PmtSAX2DefaultHandler &handler, const ptstring<char> &path) {
  using namespace pmt_parse_xml;
  initialiseOnce();
  // The file is read through the library's own file layer, the one every
  // other file goes through, and parsed from memory: the parser itself
  // never opens a file or a URL.
  drosk_platform::File file;
  std::string bytes;
  if (!file.openWide(pmtWiden(path), u"rb")) fail("XML input error: cannot open " + path.str());
  if (!file.readRest(bytes, kMaxFileBytes)) fail("XML input error: cannot read " + path.str());
  const std::u16string systemId = pmtWiden(path);
  xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte *>(bytes.data()), bytes.size(),
                                    systemId.c_str(), false);
  parse(handler, source);
}

void pmtParseXml(PmtSAX2DefaultHandler &handler, std::istream &input) {
  pmt_parse_xml::initialiseOnce();
  PmtStreamInputSource source(&input);
  pmt_parse_xml::parse(handler, source);
}

void pmtParseXmlText(PmtSAX2DefaultHandler &handler, const ptstring<char> &text) {
  pmt_parse_xml::initialiseOnce();
  xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte *>(text.c_str()), text.length() + 1,
                                    "PmtTranslationTableMemoryBufferID", false);
  pmt_parse_xml::parse(handler, source);
}
