// The output connection point that a rendered item belongs to: a tile's
// through the tiled image holding it, any other item's through its
// rendered-item container.
#pragma once

class ImaEmbeddedRenderedItemContainer;
class ImaOutputConnectionPoint;
class ImaRenderedItem;

// Null when the container belongs to no output.
ImaOutputConnectionPoint *outputOfContainer(const ImaEmbeddedRenderedItemContainer &container);

// ImaError 4 for a null item, 120 for an item in no container, 121 for a
// container that belongs to no output.
ImaOutputConnectionPoint *outputOfRenderedItem(const ImaRenderedItem *item);
