#include "persistLUT.h"

#include <algorithm>

#include "IemXMLArrayElement.h"
#include "iemFormat.h"
#include "iemPersistenceBody.h"

void persistLUT(IemPersistenceFile &file, const IemLUT &table, std::int32_t index) {
  table.checkValid("persistLUT");
  const IemTLUTData<float> &entries = *table.getTable();
  const auto size = static_cast<std::uint32_t>(entries.getSize());
  float *copy = new float[size];
  std::copy(entries.getEntries(), entries.getEntries() + size, copy);
  const DroskSmartPtr<IemXMLBase> data(new IemXMLArrayElement<float>(
      "IemLUT.Data", copy, size, table.getType().getName(), iemFormat("lutDataArray%d", index), IemMemMgr::kAdopt));
  iemWritePersistenceBody(file, "IemLUT",
                          {iemXMLText("IemLUT.Version", "V1.0"), iemXMLInt("IemLUT.Size", entries.getSize()),
                           iemXMLInt("IemLUT.Offset", entries.getOffset()),
                           iemXMLText("IemLUT.TypeName", table.getType().getName()),
                           iemXMLInt("IemLUT.TypeCode", table.getType().getCode()),
                           iemXMLText("IemLUT.Class", "IemLUTData"), data});
}

std::ostream &printLUT(std::ostream &stream, const IemLUT &table) {
  IemPersistenceFile file(stream);
  persistLUT(file, table, 0);
  return stream;
}
