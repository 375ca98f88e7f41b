// The mark of an alias point: a point is an alias exactly when it derives
// from this class.
#pragma once

class ImaAliasConnectionPoint {
 public:
  virtual ~ImaAliasConnectionPoint() = default;
};

// Selects the constructor of an output point class that makes the output
// face of an alias, which has no stream data of its own.
struct ImaAliasFace {};
