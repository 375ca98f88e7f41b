// The names of the re-render side (see OrvDeRenderNames): its parameter
// block is headed without the class prefix, and its folder scan names the
// capability as written in the engine's messages.
#pragma once

struct OrvReRenderNames {
  static constexpr const char *word = "ReRender";
  static constexpr const char *folder = "reRender";
  static constexpr const char *paramsHeading = "ReRenderParams:";
  static constexpr const char *initializeContext = "OrvReRenderCapabilty::initialize";
  static constexpr const char *sourceFolder = "src\\libReRender.orvane\\";
};
