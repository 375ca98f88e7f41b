// Which profiles turn a file's colours into the working space: its own
// embedded profile or sRGB, and whether the wide-gamut step follows.
#pragma once

struct PIInputProfileFacts {
  bool exifVersion221 = false;
  // Colour space 0xFFFF: the file says it is not sRGB.
  bool uncalibrated = false;
  // Interoperability index "R03": the wide-gamut option file.
  bool interopR03 = false;
  // An embedded profile with three input and three output channels.
  bool embeddedUsable = false;
  // The embedded profile maps the probe colour outside sRGB.
  bool wideGamut = false;
};

struct PIInputProfileChoice {
  bool useEmbeddedProfile = false;
  bool useAdobeGamut = false;
};

PIInputProfileChoice piSelectInputProfiles(const PIInputProfileFacts &facts);
