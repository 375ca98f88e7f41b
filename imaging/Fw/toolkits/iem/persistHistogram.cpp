#include "persistHistogram.h"

#include <algorithm>

#include "IemXMLArrayElement.h"
#include "iemFormat.h"
#include "iemPersistenceBody.h"

void persistHistogram(IemPersistenceFile &file, const IemHistogram &histogram, std::int32_t index) {
  if (histogram.getBody() == nullptr) throw IemError(IemErrInvalidObject, "", "IemPersistenceFile", __LINE__);
  const IemHistogramData &data = *histogram.getBody();
  std::int32_t *counts = new std::int32_t[data.binCount];
  std::copy(data.counts, data.counts + data.binCount, counts);
  const DroskSmartPtr<IemXMLBase> array(new IemXMLArrayElement<int>(
      "IemHistogram.Data", counts, data.binCount, "int", iemFormat("histoDataArray%d", index), IemMemMgr::kAdopt));
  iemWritePersistenceBody(file, "IemHistogram",
                          {iemXMLText("IemHistogram.Version", "V1.0"),
                           iemXMLInt("IemHistogram.Bins", static_cast<int>(data.binCount)),
                           iemXMLDouble("IemHistogram.Min", data.minValue),
                           iemXMLDouble("IemHistogram.Max", data.maxValue),
                           iemXMLInt("IemHistogram.IsCumulative", data.isCumulative ? 1 : 0),
                           iemXMLInt("IemHistogram.IntSpacing", data.integerSpacing ? 1 : 0),
                           iemXMLText("IemHistogram.Class", "IemHistogramData"), array});
}

void saveHistogram(const IemHistogram &histogram, const std::string &fileName) {
  IemPersistenceFile file(fileName, IemDataFile::kWrite);
  persistHistogram(file, histogram, 0);
}
