/*
 * Finds the output connection point behind a rendered item by going from the item to its container
 * and on to the container's owner, with a separate error code for each link that is missing.
 */
#include "outputOfRenderedItem.h"

#include "Ima2DImage.h"
#include "ImaError.h"
#include "ImaRenderedItem.h"
#include "ImaRenderedItemContainer.h"

// Null means either a container of neither type or one whose owner is null; outputOfRenderedItem
// reports both as 121.
ImaOutputConnectionPoint *outputOfContainer(const ImaEmbeddedRenderedItemContainer &container) {
  if (const auto *list = dynamic_cast<const ImaRenderedItemContainer *>(&container)) return list->getOwner();
  if (const auto *image = dynamic_cast<const Ima2DImage *>(&container)) return image->getOwner();
  return nullptr;
}

ImaOutputConnectionPoint *outputOfRenderedItem(const ImaRenderedItem *item) {
  const char *const file = "ImaTransform";
  if (item == nullptr) throw ImaError(4, "NULL rendered item pointer", file, __LINE__);
  if (item->container == nullptr)
    throw ImaError(120, "rendered item does not belong in any rendered item container", file, __LINE__);
  ImaOutputConnectionPoint *output = outputOfContainer(*item->container);
  if (output == nullptr)
    throw ImaError(121, "rendered item container does not belong to any output connection point", file, __LINE__);
  return output;
}
