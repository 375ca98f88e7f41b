// Lists of records whose tag form repeats one run of tags per record, in
// list order, without a count: writing lists every record's run; reading
// starts a new record at each entry of the run's first tag and gives the
// other entries to the last record.
#pragma once

#include <cstdint>
#include <vector>

#include "OrvFieldVisitor.h"
#include "TagEntry.h"

template <class Record>
void orvRecordListFields(OrvFieldVisitor &visitor, std::vector<Record> &records, std::int32_t firstTag) {
  const TagEntry *entry = visitor.entryBeingRead();
  if (entry == nullptr) {
    for (Record &record : records) record.fields(visitor);
    return;
  }
  if (entry->getTag() == firstTag) records.emplace_back();
  if (!records.empty()) records.back().fields(visitor);
}
