/*
 * Builds the paths of the detector's files and opens its log; an empty path means that nothing is
 * written.
 */
#include "RE_DetectFiles.h"

#include "RE_Parameters.h"

std::string RE_Debug_File_Path(const RE_Parameters &p, const char *pictureName, const std::string &stem) {
  if (p.TmpDirName == nullptr) return std::string();
  if (pictureName == nullptr || pictureName[0] == '\0') return std::string(p.TmpDirName) + "/" + stem;
  // The stem gets its dash here, so "re.dat" is passed on as "-re.dat".
  return p.debugFilePath(pictureName, ("-" + stem).c_str());
}

std::string RE_Detect_Debug_Path(const RE_Parameters &p, const char *pictureName, const std::string &stem) {
  if (p.Debug == 0) return std::string();
  return RE_Debug_File_Path(p, pictureName, stem);
}

void RE_Detect_Open_Log(const RE_Parameters &p, const char *pictureName, std::ofstream &log, bool append) {
  if (p.Write_RE_Data == 0) return;
  const std::string path = RE_Debug_File_Path(p, pictureName, "re.dat");
  // The stream then stays closed, which Detect_All_Redeyes checks with is_open before it logs.
  if (path.empty()) return;
  log.open(path, append ? std::ios::out | std::ios::app : std::ios::out | std::ios::trunc);
}
