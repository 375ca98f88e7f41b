#include "droskResourceFolder.h"

#include "DroskProcessWide.h"

namespace drosk_resource_folder {

DroskProcessWide<std::string> folder;

}  // namespace drosk_resource_folder

std::string &droskResourceFolder() { return drosk_resource_folder::folder.get(); }
