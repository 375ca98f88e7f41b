// What the defect kernels and operations know of each engine settings
// record: its defect type, the words that carry a tuning tag (with the
// attribute name each is shown under), how the words reach the engine, and
// the engine's defaults. Nothing else of a record is interpreted here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "DRcontext.h"
#include "DRsettings.h"

struct ImaDRfield {
  const char *name;
  std::int32_t word;
  bool real;
};

// A table of fields to walk with range-for.
struct ImaDRfieldList {
  const ImaDRfield *first;
  const ImaDRfield *last;
  const ImaDRfield *begin() const { return first; }
  const ImaDRfield *end() const { return last; }
};

// One 32-bit word of a record, as an integer or as a float.
template <class S>
std::int32_t imaDRwordInt(const S &record, std::int32_t word) {
  std::int32_t value;
  std::memcpy(&value, reinterpret_cast<const unsigned char *>(&record) + 4 * word, 4);
  return value;
}
template <class S>
float imaDRwordReal(const S &record, std::int32_t word) {
  float value;
  std::memcpy(&value, reinterpret_cast<const unsigned char *>(&record) + 4 * word, 4);
  return value;
}
template <class S>
void imaDRsetWord(S &record, std::int32_t word, const void *value) {
  std::memcpy(reinterpret_cast<unsigned char *>(&record) + 4 * word, value, 4);
}

template <class S>
struct ImaDRsettingsTraits;

#define IMA_DR_SETTINGS_TRAITS(Record, type)                                   \
  template <>                                                                  \
  struct ImaDRsettingsTraits<Record> {                                         \
    static constexpr std::int32_t functionType = type;                         \
    static const ImaDRfield *fields(std::size_t &count);                       \
    /* One engine call with every tagged word; the engine's status. */         \
    static std::int32_t tune(DRcontext *context, const Record &record);        \
    /* The engine's default record; ImaError 3 when it cannot give one. */     \
    static Record defaults();                                                  \
  }

IMA_DR_SETTINGS_TRAITS(DRdustSettings, kDRdefectDust);
IMA_DR_SETTINGS_TRAITS(DRredEyeSettings, kDRdefectRedEye);
IMA_DR_SETTINGS_TRAITS(DRscratchSettings, kDRdefectScratch);
IMA_DR_SETTINGS_TRAITS(DRblemishSettings, kDRdefectBlemish);
IMA_DR_SETTINGS_TRAITS(DRdateSettings, kDRdefectDate);

#undef IMA_DR_SETTINGS_TRAITS

// The dust record of a dust type and preset.
DRdustSettings imaDRdustDefaults(std::int32_t type, std::int32_t kind);
