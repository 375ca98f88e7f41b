// What the persistence writers share: their elements and the frame of a
// file's body.
#pragma once

#include <string>
#include <vector>

#include "DroskSmartPtr.h"
#include "IemPersistenceFile.h"
#include "IemXMLElement.h"

inline DroskSmartPtr<IemXMLBase> iemXMLText(const char *tag, const std::string &value) {
  return DroskSmartPtr<IemXMLBase>(new IemXMLElement<std::string>(tag, value));
}
inline DroskSmartPtr<IemXMLBase> iemXMLInt(const char *tag, int value) {
  return DroskSmartPtr<IemXMLBase>(new IemXMLElement<int>(tag, value));
}
inline DroskSmartPtr<IemXMLBase> iemXMLDouble(const char *tag, double value) {
  return DroskSmartPtr<IemXMLBase>(new IemXMLElement<double>(tag, value));
}

// The children in a nested element `body`, that under "IEM_PERSISTENCE",
// written to the file.
inline void iemWritePersistenceBody(IemPersistenceFile &file, const char *body,
                                    const std::vector<DroskSmartPtr<IemXMLBase>> &children) {
  const DroskSmartPtr<IemXMLBase> element(new IemXMLNestedElement(body, children));
  IemXMLNestedElement persistence("IEM_PERSISTENCE", {element});
  file.write(persistence);
}
