/*
 * Builds the float table with the body and deletes it with the body; copying is disabled, so one
 * body owns each table.
 */
#include "IemLUTData.h"

IemLUTData::IemLUTData(const IemType &type_, std::int32_t size, std::int32_t offset, double start, double step)
    : type(type_), table(new IemTLUTData<float>(size, offset, start, step)) {}

IemLUTData::~IemLUTData() { delete table; }
