/*
 * Reads registry-style settings from one text file and answers lookups from memory. The parse step
 * splits the text into sections and gives up at the first line it can't take. Opening a key then
 * gathers the values of the sections whose path matches into values_, and enumValue and queryValue
 * work on that copy without touching the file again. Both parse and open add values through
 * putValue, so a name stands at most once in a key, whatever its case. Lookups succeed only
 * between a successful open and the next close.
 */
#include "DroskRegistryKey.h"

#include <cstring>

#include "DroskPlatform.h"

namespace drosk_platform {

namespace drosk_registry_key {

// Folds A to Z only; the bytes of other UTF-8 characters must match exactly.
bool sameIgnoringCase(const std::string &a, const std::string &b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string trimmed(const std::string &text) {
  std::size_t first = 0, last = text.size();
  while (first < last && (text[first] == ' ' || text[first] == '\t')) ++first;
  while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
  return text.substr(first, last - first);
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "dword:" followed by 1 to 8 hexadecimal digits, as the registry editor
// writes them.
bool parseDword(const std::string &digits, std::uint32_t &value) {
  // Eight digits are 32 bits, so this cap keeps the shift below from pushing digits out of the
  // number.
  if (digits.empty() || digits.size() > 8) return false;
  value = 0;
  for (char c : digits) {
    const int digit = hexDigit(c);
    if (digit < 0) return false;
    // For "1f" the value goes 0, 1, then 1 << 4 | 15 = 31.
    value = value << 4 | static_cast<std::uint32_t>(digit);
  }
  return true;
}

bool parseValue(const std::string &line, RegistryKey::Value &value) {
  // Only the first "=" and, after it, the first ":" split the line, so "dir=sz:C:\a=b" gives the
  // name "dir" and the text "C:\a=b".
  const std::size_t equals = line.find('=');
  if (equals == std::string::npos) return false;
  value.name = trimmed(line.substr(0, equals));
  if (value.name.empty()) return false;
  const std::string typed = line.substr(equals + 1);
  const std::size_t colon = typed.find(':');
  if (colon == std::string::npos) return false;
  const std::string type = trimmed(typed.substr(0, colon));
  const std::string data = typed.substr(colon + 1);
  value.data.clear();
  if (sameIgnoringCase(type, "dword")) {
    std::uint32_t number = 0;
    if (!parseDword(trimmed(data), number)) return false;
    value.type = RegistryKey::kTypeDword;
    // Lowest byte first, whatever the host's byte order: 0x12345678 is stored as 78 56 34 12.
    for (int i = 0; i < 4; ++i) value.data.push_back(static_cast<unsigned char>(number >> (8 * i)));
    return true;
  }
  if (sameIgnoringCase(type, "sz")) {
    value.type = RegistryKey::kTypeSz;
    // Not trimmed, unlike the name, the type and a dword's digits: spaces after the colon belong
    // to the text.
    value.data.assign(data.begin(), data.end());
    return true;
  }
  return false;
}

// A name given twice keeps its first place and spelling and its last data,
// as a second write of a registry value would.
void putValue(std::vector<RegistryKey::Value> &values, const RegistryKey::Value &value) {
  for (RegistryKey::Value &earlier : values)
    if (sameIgnoringCase(earlier.name, value.name)) {
      earlier.type = value.type;
      earlier.data = value.data;
      return;
    }
  values.push_back(value);
}

}  // namespace drosk_registry_key

// On false, sections may still hold what came before the broken line; open drops it with its local
// vector.
bool RegistryKey::parse(const std::string &text, std::vector<Section> &sections) {
  using drosk_registry_key::sameIgnoringCase;
  using drosk_registry_key::trimmed;
  sections.clear();
  if (text.size() > kMaxFileBytes || std::memchr(text.data(), '\0', text.size()) != nullptr) return false;
  std::size_t start = 0;
  // A UTF-8 byte-order mark, as some editors write one.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // For a last line without a newline, end is text.size(), so start moves past it and the loop
    // ends.
    start = end + 1;
    if (line.size() > kMaxLineBytes) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string content = trimmed(line);
    if (content.empty() || content[0] == ';' || content[0] == '#') continue;
    if (content[0] == '[') {
      if (content.back() != ']' || content.size() < 3) return false;
      sections.push_back(Section{trimmed(content.substr(1, content.size() - 2)), {}});
      continue;
    }
    Value value;
    // Takes the line as read, not content, so that a string value keeps its trailing spaces.
    if (sections.empty() || !drosk_registry_key::parseValue(line, value)) return false;
    drosk_registry_key::putValue(sections.back().values, value);
  }
  return true;
}

bool RegistryKey::open(const std::u16string &settingsFile, const std::string &keyPath) {
  // Closing first means that a failed open leaves nothing of the key opened before.
  close();
  File file;
  std::string text;
  if (!file.openWide(settingsFile, u"rb") || !file.readRest(text, kMaxFileBytes)) return false;
  std::vector<Section> sections;
  if (!parse(text, sections)) return false;
  for (Section &section : sections)
    if (drosk_registry_key::sameIgnoringCase(section.keyPath, keyPath)) {
      // A key given twice is one key: its values are merged in file order.
      for (const Value &value : section.values) drosk_registry_key::putValue(values_, value);
      // Set by the matching section itself, so a key without values still opens.
      open_ = true;
    }
  if (!open_) values_.clear();
  return open_;
}

void RegistryKey::close() {
  open_ = false;
  values_.clear();
}

bool RegistryKey::enumValue(std::uint32_t index, Value &value) const {
  if (!open_ || index >= values_.size()) return false;
  value = values_[index];
  return true;
}

// The first match is the only one, since putValue never stores two names that differ only in case.
bool RegistryKey::queryValue(const std::string &name, Value &value) const {
  if (!open_) return false;
  for (const Value &candidate : values_)
    if (drosk_registry_key::sameIgnoringCase(candidate.name, name)) {
      value = candidate;
      return true;
    }
  return false;
}

}  // namespace drosk_platform
