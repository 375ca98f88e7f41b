#include "saveLinearArray.h"

#include <vector>

#include "IemXMLArrayElement.h"
#include "iemPersistenceBody.h"

void saveLinearArray(const std::string &fileName, const IemLinearArray &array) {
  IemPersistenceFile file(fileName, IemDataFile::kWrite);
  std::vector<double> values(static_cast<std::size_t>(array.getSize()));
  for (std::int32_t i = 0; i < array.getSize(); ++i) values[static_cast<std::size_t>(i)] = array.get(i);
  const DroskSmartPtr<IemXMLBase> data(new IemXMLArrayElement<double>(
      "IemLinearArray.Data", values.data(), static_cast<std::uint32_t>(values.size()), "double", "arrayData",
      IemMemMgr::kCopy));
  iemWritePersistenceBody(file, "IemLinearArray",
                          {iemXMLText("IemLinearArray.Version", "V1.0"), iemXMLInt("IemLinearArray.Size", array.getSize()),
                           iemXMLText("IemLinearArray.Type", "Double"),
                           iemXMLText("IemLinearArray.Class", "IemLinearArrayData"), data});
}
