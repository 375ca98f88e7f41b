// Entries of the rendering tables and the product-code table, for the
// checks that hold the emulated DLL against the host build. Neither reads
// a file: the caller hands the tuning, the tables and the table text in.
#include <memory>
#include <new>

#include "KorvelIMAuEntries.h"
#include "OrvCommonProdCodeTable.h"
#include "OrvLineReader.h"
#include "OrvSraCapabilityImpl.h"
#include "orvGuestReport.h"
#include "orvNoError.h"

namespace orv_sra_guest_entries {

// A copy of the caller's `count` entries, or none for a null table or a
// count below 1.
std::unique_ptr<std::int16_t[]> copied(const std::int16_t *table, std::int32_t count) {
  if (table == nullptr || count < 1) return nullptr;
  std::unique_ptr<std::int16_t[]> copy(new (std::nothrow) std::int16_t[static_cast<std::size_t>(count)]);
  if (copy)
    for (std::int32_t i = 0; i < count; ++i) copy[i] = table[i];
  return copy;
}

}  // namespace orv_sra_guest_entries

extern "C" {

std::uint32_t IMA_CDECL OrvSraBuildTables(const double *tuning, const std::int16_t *forward,
                                          std::int32_t forwardCount, const std::int16_t *backward,
                                          std::int32_t backwardCount, const std::int16_t *shifts, const double *axes,
                                          const float *neutralStep, std::int32_t useDp2, double *gamma,
                                          std::int16_t *tables, char *text, std::uint32_t size) {
  std::unique_ptr<OrvSraParams> params(new (std::nothrow) OrvSraParams(OrvSraParams::NoTables{}));
  if (!params) return orvGuestReport(OrvError::create(202, "OrvSraBuildTables", "No memory.", "guest", __LINE__), text, size);
  double *const fields[] = {&params->sraAlpha,           &params->sraBeta,       &params->expGray,
                            &params->midtoneRange,       &params->highlightSlope, &params->blackPoint,
                            &params->grayPoint,          &params->whitePoint,    &params->darkenOntoContrast,
                            &params->lightenOntoContrast, &params->extraContrastStep, &params->maxExp};
  for (std::size_t i = 0; i < sizeof fields / sizeof fields[0]; ++i) *fields[i] = tuning[i];
  params->m_pForwardLut = orv_sra_guest_entries::copied(forward, forwardCount);
  params->numForwardLut = params->m_pForwardLut ? static_cast<std::int16_t>(forwardCount) : 0;
  params->m_pBackLut = orv_sra_guest_entries::copied(backward, backwardCount);
  params->numBackwardLut = params->m_pBackLut ? static_cast<std::int16_t>(backwardCount) : 0;
  OrvSraCapabilityImpl builder(std::move(params));
  if (builder.getError() != orvNoError) return orvGuestReport(builder.getError(), text, size);
  builder.gamma = *gamma;
  const OrvErrorPtr error = builder.buildTables(shifts, axes[0], axes[1], axes[2], *neutralStep, useDp2 != 0);
  *gamma = builder.gamma;
  for (std::int32_t i = 0; i < builder.lutRows * builder.lutCols; ++i) tables[i] = builder.lut[i];
  return orvGuestReport(error, text, size);
}

std::uint32_t IMA_CDECL OrvProdCodeTableAnswers(const char *text, const std::int32_t *codes, std::uint32_t count,
                                                std::int16_t *answers) {
  std::unique_ptr<std::int16_t[]> table(new (std::nothrow) std::int16_t[OrvCommonProdCodeTable::kEntries]());
  if (!table) return 0;
  char line[OrvLineReader::kLineBufferSize];
  std::uint32_t rows = 0;
  // The text's lines as the table file's reader takes them: comments
  // skipped, an overlong line ending the table.
  for (const char *c = text; *c != '\0' && rows < OrvCommonProdCodeTable::kProductCodes;) {
    std::int32_t length = 0;
    while (c[length] != '\0' && c[length] != '\n') ++length;
    if (length >= OrvLineReader::kLineBufferSize) break;
    for (std::int32_t i = 0; i < length; ++i) line[i] = c[i];
    line[length] = '\0';
    c += c[length] == '\n' ? length + 1 : length;
    if (OrvLineReader::isComment(line)) continue;
    OrvCommonProdCodeTable::readRow(line, table.get() + rows * OrvCommonProdCodeTable::kGenCodes);
    ++rows;
  }
  for (std::uint32_t i = 0; i < count; ++i)
    answers[i] = OrvCommonProdCodeTable::lookUp(table.get(), codes[2 * i], codes[2 * i + 1]);
  return rows;
}

}  // extern "C"
