// How a table capability exports: a new parameter pack, handed to the
// caller at once, holding one 16-bit look-up-table operand (type 806) of
// `columns` bands of `rows` entries, band after band.
#pragma once

#include <cstdint>
#include <string>

#include "OrvCapabilityParameterPack.h"

// Code 202 "Failed in 'new OrvCapabilityParameterPack'." or the
// capability's own text for the table ("Failed in 'new
// OrvLut<orvPixel_t>'." unless it names another) when memory runs out, the pack's or the
// operand's status error, and for any exception code 1 "Exception
// occurred!" with no pack handed out.
OrvErrorPtr orvExportLut(const std::string &packName, const std::string &operandName, std::int32_t rows,
                         std::int32_t columns, const std::int16_t *table, const char *function, const char *file,
                         OrvCapabilityParameterPackPtr &pack,
                         const char *noLutMessage = "Failed in 'new OrvLut<orvPixel_t>'.") noexcept;
