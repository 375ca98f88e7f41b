// Shared by the XML suites: a handler that records the events it gets, and
// a bounded set of seeded mutations of a document.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "PmtSAX2DefaultHandler.h"
#include "pmtNarrow.h"

namespace pmt_xml_test_support {

class RecordingHandler : public PmtSAX2DefaultHandler {
 public:
  void startElement(const ptstring<char> &name, const PmtSAX2Attributes &attributes) override {
    events += "<" + name.str();
    for (std::size_t i = 0; i < attributes.getLength(); ++i)
      events += " " + attributes.getLocalName(i).str() + "=" + pmtNarrow(attributes.getValue(i)).str();
    events += ">";
  }
  void endElement(const ptstring<char> &name) override { events += "</" + name.str() + ">"; }

 protected:
  void text(const char16_t *chars, std::size_t length) override {
    events += pmtNarrow(std::u16string_view(chars, length)).str();
  }

 public:
  std::string events;
};

// `count` variants of the document, each with a few bytes flipped,
// dropped, repeated or replaced by markup characters; the same seed gives
// the same variants.
inline std::vector<std::string> mutations(const std::string &document, std::uint32_t seed, int count) {
  std::vector<std::string> out;
  std::uint32_t state = seed;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  const char markup[] = "<>&;\"'/=![]?\x01\xff";
  for (int i = 0; i < count; ++i) {
    std::string text = document;
    const int edits = 1 + static_cast<int>(next() % 4);
    for (int e = 0; e < edits && !text.empty(); ++e) {
      const std::size_t at = next() % text.size();
      switch (next() % 4) {
        case 0: text[at] = static_cast<char>(text[at] ^ (1 << (next() % 8))); break;
        case 1: text.erase(at, 1 + next() % 8); break;
        case 2: text.insert(at, text.substr(at, 1 + next() % 16)); break;
        default: text[at] = markup[next() % (sizeof(markup) - 1)]; break;
      }
    }
    out.push_back(text);
  }
  return out;
}

}  // namespace pmt_xml_test_support
