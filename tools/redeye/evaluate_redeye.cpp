// korvel-evaluate-redeye AREA_FOLDER FACE_DATA_FOLDER [--untrained]: runs
// the red-eye detector with the AREA folder's red-eye set (the face
// verifier's tables taken from FACE_DATA_FOLDER/S2) over synthetic pictures
// it was not trained on and prints what it found and where it lost the
// faces it missed. --untrained runs it in training mode (no cluster
// models, every pair the verifier passes taken), which tells the losses
// of the trained data from those of the stages before them.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include <unistd.h>

#include "RE_Parameters.h"
#include "redeyeEvaluation.h"
#include "writeRedeyeFiles.h"

int main(int argc, char **argv) {
  namespace fs = std::filesystem;
  const bool untrained = argc == 4 && std::strcmp(argv[3], "--untrained") == 0;
  if (argc != 3 && !untrained) {
    std::fprintf(stderr, "usage: korvel-evaluate-redeye AREA_FOLDER FACE_DATA_FOLDER [--untrained]\n");
    return 2;
  }
  // The set reads its verifier tables from beside the parameter file, so
  // both go into a scratch copy.
  const fs::path scratch = fs::temp_directory_path() / ("korvel-evaluate-redeye-" + std::to_string(getpid()));
  std::error_code ec;
  fs::create_directories(scratch, ec);
  fs::copy(fs::path(argv[1]) / "redeye", scratch / "redeye", fs::copy_options::recursive, ec);
  if (!ec) fs::copy(fs::path(argv[2]) / "S2", scratch / "redeye" / "S2", fs::copy_options::recursive, ec);
  if (!ec && untrained) {
    const fs::path file = scratch / kRedeyeParameterFile;
    std::stringstream text;
    text << std::ifstream(file, std::ios::binary).rdbuf();
    std::string s = text.str();
    for (const char *key : {"\nTraining 0\n", "\nCombinedTraining 0\n"})
      if (const std::size_t at = s.find(key); at != std::string::npos) s[at + std::strlen(key) - 2] = '1';
    std::ofstream(file, std::ios::binary) << s;
  }
  int status = 0;
  if (ec) {
    std::fprintf(stderr, "korvel-evaluate-redeye: can't copy the red-eye set: %s\n", ec.message().c_str());
    status = 1;
  } else {
    RE_Parameters parameters;
    if (const char *error = parameters.Initialize((scratch / kRedeyeParameterFile).string().c_str(), 1,
                                                  scratch.string().c_str())) {
      std::fprintf(stderr, "korvel-evaluate-redeye: %s\n", error);
      status = 1;
    } else {
      for (const RedeyeEvaluationGroup &group : redeyeEvaluationGroups())
        std::fputs(redeyeTallyText(group.name, evaluateRedeye(parameters, group)).c_str(), stdout);
    }
  }
  fs::remove_all(scratch, ec);
  return status;
}
