#include "reportSkinTableFailure.h"

#include <string>

#include "DroskError.h"
#include "DroskPlatform.h"
#include "IemError.h"

namespace report_skin_table_failure {

const char *const kStars = "*****************************************";

// The block of a DroskError, each line with its line end.
std::string blockOf(const DroskError &error) {
  std::string block = "\n";
  block += std::string(kStars) + "\n";
  block += "Caught DroskError exception in IMA.\n";
  block += "ErrorCode " + std::to_string(error.getCode()) + "\n";
  block += "Component " + error.getComponent() + "\n";
  block += std::string("Filename ") + error.getFileName() + "\n";
  block += std::string("Message") + error.getMessage() + "\n";
  block += "Line " + std::to_string(error.getLine()) + "\n";
  block += std::string(kStars) + "\n";
  return block;
}

}  // namespace report_skin_table_failure

void reportSkinTableFailure() {
  try {
    throw;
  } catch (const IemError &error) {
    drosk_platform::writeStandardOutputLine(error.getMessage());
  } catch (const DroskError &error) {
    // A relative name: the report lands in whatever folder the process
    // works in, and nowhere when that cannot take it (as in the emulated
    // process, where relative names reach no file).
    const std::string block = report_skin_table_failure::blockOf(error);
    drosk_platform::File file;
    if (file.open("aargh.txt", "a")) file.write(block.data(), block.size());
  } catch (...) {
    drosk_platform::writeStandardOutput("Some other error out of iterator use.\n");
  }
}
