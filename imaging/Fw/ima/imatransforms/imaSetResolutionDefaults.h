// What the exported interface's file graphs ask of their resolution select
// operation: the input's largest resolution ("useFixedResolution" false,
// "relativeResolution" 0). The transform's missing-attribute error when it
// lacks either attribute with its type.
#pragma once

class ImaTransform;

void imaSetResolutionDefaults(ImaTransform &resolutionSelect);
