// A face detection data object loaded from a designed training folder,
// which is removed again with the object.
#pragma once

#include <memory>

#include "FDTFVData.h"
#include "FDTrainingFiles.h"
#include "temp_dir.h"

class FDDesignedData {
 public:
  explicit FDDesignedData(const FDTrainingDesign &design = FDTrainingDesign{}) {
    writeTrainingFiles(folder.path(), design);
    data = std::make_unique<FDTFVData>(folder.path().string(), 3, 1);
  }

  FDTFVData &operator*() const { return *data; }
  FDTFVData *operator->() const { return data.get(); }
  FDTFVData *get() const { return data.get(); }
  FDS2Verifier &verifier() const { return *data->getVerifier().s2(); }

 private:
  korvel::testing::TempDir folder;
  std::unique_ptr<FDTFVData> data;
};
