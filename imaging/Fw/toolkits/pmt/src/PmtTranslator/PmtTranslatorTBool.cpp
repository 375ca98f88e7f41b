/*
 * Runs one-byte truth values through pmtTranslateElements with the two converters below, and
 * refuses the node when that returns false.
 */
#include "PmtTranslatorTBool.h"

namespace pmt_translator_t_bool {

// The byte is not preserved: a stored 7 reads as true and is written back as 1.
bool toValue(unsigned char stored) { return stored != 0; }
unsigned char toStored(bool value) { return value ? 1 : 0; }

}  // namespace pmt_translator_t_bool

void PmtTranslatorT<bool>::assign(PmtMetadata *metadata, void *&data, std::uint32_t &count, bool toMetadata) {
  using namespace pmt_translator_t_bool;
  if (!pmtTranslateElements<unsigned char, bool>(metadata, data, count, toMetadata, toValue, toStored))
    PMT_TRANSLATOR_REFUSE("PmtTranslator::assignT: Cannot convert BOOL format type to ", *metadata, false);
}
