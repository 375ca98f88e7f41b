// The names of the de-render side, from which its classes build their
// texts: classes "Orv<word>...", the folder, key prefix, pack and operand
// name "<folder>".
#pragma once

struct OrvDeRenderNames {
  static constexpr const char *word = "DeRender";
  static constexpr const char *folder = "deRender";
  static constexpr const char *paramsHeading = "OrvDeRenderParams:";
  static constexpr const char *initializeContext = "OrvDeRenderCapability::initialize";
  static constexpr const char *sourceFolder = "src\\libDeRender.orvane\\";
};
