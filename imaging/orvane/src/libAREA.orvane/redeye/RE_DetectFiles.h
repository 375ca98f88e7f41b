// Where the detector's log and debug images go: the folder `TmpDirName`,
// the file named after the picture ("<picture>-<stem>") or, for a picture
// without a name, after the stage alone ("<stem>").
#pragma once

#include <fstream>
#include <string>

#include "JImage.h"

class RE_Parameters;

// The path of a file of the engine's: empty when there is no folder.
std::string RE_Debug_File_Path(const RE_Parameters &p, const char *pictureName, const std::string &stem);
// Empty unless `Debug` is set and there is a folder.
std::string RE_Detect_Debug_Path(const RE_Parameters &p, const char *pictureName, const std::string &stem);
// The log "re.dat" when `Write_RE_Data` is set; closed otherwise.
void RE_Detect_Open_Log(const RE_Parameters &p, const char *pictureName, std::ofstream &log, bool append);

template <class Sample>
void RE_Detect_Write_Debug(const RE_Parameters &p, const char *pictureName, const std::string &stem,
                           const JImage<Sample> &image) {
  const std::string path = RE_Detect_Debug_Path(p, pictureName, stem);
  if (!path.empty()) image.writeTiff(path.c_str());
}
