/*
 * Walks the container of the output's rendered items from start to end and leaves each item's text
 * to its own print method.
 */
#include "printRenderedItems.h"

#include <ostream>
#include <string>

#include "ImaDataDesc.h"
#include "ImaOutputConnectionPoint.h"
#include "ImaRenderedItem.h"
#include "ImaRenderedItemContainer.h"
#include "ImaStreamData.h"

void printRenderedItems(std::ostream &stream, ImaOutputConnectionPoint &output, const char *missing) {
  // Has to leave by an exception, since the next line dereferences the stream data.
  if (output.streamData == nullptr) output.throwNoStreamData("getRenderedItemContainer");
  ImaRenderedItemContainer *container = output.streamData->getRenderedItemContainer();
  // Without a container nothing is written, not even an empty line.
  if (container == nullptr) return;
  const std::string margin(17, ' ');
  for (ImaRenderedItemContainer::Iterator items(*container, 0, DroskSmartPtr<ImaDataDesc>()); !items.atEnd();
       items.advance()) {
    const DroskSmartPtr<ImaRenderedItem> item = items.current();
    stream << margin;
    if (item.isNull())
      stream << missing;
    else
      item->print(stream);
    stream << '\n';
  }
}
