// Trains the red-eye engine's cluster models and LVQ prototypes on
// synthetic pictures and writes them into an AREA folder's "redeye"
// subfolder: "clusters/<Name>Clusters.txt" (ten files) and "lvq.txt", and
// the verifier threshold it trains into the parameter file.
#pragma once

#include <string>

struct RedeyeTrainingReport {
  int pictures = 0;
  int faces[2] = {0, 0}, defects1[2] = {0, 0}, defects2[2] = {0, 0}, pairs[2] = {0, 0};
  double verifierThreshold = 0.0;  // the trained "MinFaceDetectorScore"
};

// The folder must already hold the authored files (writeRedeyeFiles);
// `faceDataDir` is the folder whose "S2" holds the face verifier's trained
// tables. Error text, or empty on success.
std::string trainRedeyeFiles(const std::string &areaFolder, const std::string &faceDataDir,
                             RedeyeTrainingReport *report = nullptr);
