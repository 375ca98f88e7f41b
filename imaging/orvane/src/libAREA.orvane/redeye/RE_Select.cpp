/*
 * Runs the face search over one picture and keeps its results in the object. Both Find_Faces forms
 * lead to findFaces with one picture pointer set and the other null; it opens the optional log,
 * derives the sample factor, segments the skin and then looks for faces in the same region list.
 * The picture's name is stored at the start because the debug image paths are built from it.
 * Without a usable path, logging and debug images are skipped and the search still runs.
 */
#include "RE_Select.h"

#include <algorithm>
#include <fstream>
#include <iomanip>
#include <memory>
#include <string>

#include "RE_Parameters.h"
#include "RE_Round.h"

namespace RE_Select_file {

// The log "re.dat" is named after the picture when it has a name.
std::string logPath(const RE_Parameters &p, const char *pictureName) {
  // An empty path tells the caller to run without a log.
  if (p.TmpDirName == nullptr) return std::string();
  if (pictureName == nullptr || pictureName[0] == '\0') return std::string(p.TmpDirName) + "/re.dat";
  return p.debugFilePath(pictureName, "-re.dat");
}

// One reduced pixel per 768th of the longer side, halves away from zero.
std::int16_t sampleFactorOf(std::int32_t width, std::int32_t height) {
  // A 3000 by 2000 picture gives 3000 / 768 = 3.9 and so 4. At 300 pixels the quotient rounds to 0
  // and is raised to 1, since a sampling step of 0 would be meaningless.
  const std::int64_t factor = RE_Round(std::max(width, height) / 768.0);
  return static_cast<std::int16_t>(factor < 1 ? 1 : factor);
}

}  // namespace RE_Select_file

RE_Select::RE_Select(const RE_Parameters *set)
    : parameters(set), skinMap1(nullptr), sampleFactor(0), regionCount(0), faceCount(0), regionCount2(0),
      skinMap2(nullptr) {}

// The parameter set is only borrowed, so just the two maps are deleted; a map still null is
// harmless to delete.
RE_Select::~RE_Select() {
  delete skinMap1;
  delete skinMap2;
}

RE_SkinRegion *RE_Select::New_Regions(const RE_Parameters *set, const char *name, std::int16_t width,
                                      std::int16_t height, std::int16_t flag) {
  return RE_SkinRegion::New_List(set, name, width, height, flag);
}

std::int16_t RE_Select::Find_Faces(const JImage16 &picture, RE_SkinRegion *regions) {
  return findFaces(picture.name, picture.width, picture.height, &picture, nullptr, regions);
}

std::int16_t RE_Select::Find_Faces(const JImage8 &picture, RE_SkinRegion *regions) {
  return findFaces(picture.name, picture.width, picture.height, nullptr, &picture, regions);
}

std::int16_t RE_Select::findFaces(const char *name, std::int32_t width, std::int32_t height, const JImage16 *wide,
                                  const JImage8 *narrow, RE_SkinRegion *regions) {
  if (parameters == nullptr || regions == nullptr) return -1;
  const RE_Parameters &p = *parameters;
  pictureName_ = name;
  // Declared at function level because log points to it through both stages; the file closes on
  // return.
  std::ofstream file;
  std::ostream *log = nullptr;
  if (p.Write_RE_Data != 0) {
    const std::string path = RE_Select_file::logPath(p, name);
    if (!path.empty()) file.open(path, std::ios::out | std::ios::trunc);
    // If the file cannot be opened, log stays null and the search goes on silently.
    if (file.is_open()) {
      log = &file;
      *log << "\n---skin region: map_x_label_x Redeye Found !!! No Redeye Found ???";
      *log << "\n\n File " << name << "\n";
      *log << "\n\n\n RE_Select::Find_Faces()\n\n";
      log->flush();
    }
  }
  sampleFactor = RE_Select_file::sampleFactorOf(width, height);
  if (log != nullptr) *log << "\n Sample before segmentation by " << std::setw(7) << sampleFactor;
  // The non-null pointer picks the overload for 16-bit or 8-bit samples.
  const std::int32_t segmented = wide != nullptr ? Segment_Skin(*wide, regions, log) : Segment_Skin(*narrow, regions, log);
  if (segmented != 0) return -1;
  if (log != nullptr) *log << "\n\n NoSkinRegions " << std::setw(7) << regionCount;
  // Runs only after a successful segmentation. The return value tells success from failure and not
  // the number of faces, so a picture without a face also returns 0; the count is in faceCount.
  if (Find_All_Faces(regions, log) != 0) return -1;
  if (log != nullptr) *log << "\n\n NoFaces " << std::setw(7) << faceCount;
  return 0;
}

// Without a parameter set every colour gets probability 0.
double RE_Select::Skin_Probability(double l, double s, double t) const {
  return parameters != nullptr ? parameters->SkinColor.Lookup(l, s, t) : 0.0;
}

std::string RE_Select::debugPath(const char *imageName) const {
  // The empty string doubles as the off switch: the debug writers below do nothing when they get
  // it.
  if (parameters == nullptr || parameters->Debug == 0 || parameters->TmpDirName == nullptr) return std::string();
  if (pictureName_.empty()) return std::string(parameters->TmpDirName) + "/" + imageName;
  return parameters->debugFilePath(pictureName_.c_str(), (std::string("-") + imageName).c_str());
}

void RE_Select::writeDebug(const JImage16 &image, const char *imageName) const {
  const std::string path = debugPath(imageName);
  if (!path.empty()) image.writeTiff(path.c_str());
}

void RE_Select::writeDebug(const JImage8 &image, const char *imageName) const {
  const std::string path = debugPath(imageName);
  if (!path.empty()) image.writeTiff(path.c_str());
}

void RE_Select::writePseudo(const JImage16 &map, const char *imageName) const {
  // Tested first so that no pseudo-colour image is built when it would not be written.
  if (debugPath(imageName).empty()) return;
  std::unique_ptr<JImage8> view(map.pseudoColor());
  if (view != nullptr) writeDebug(*view, imageName);
}
