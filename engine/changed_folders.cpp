#include "engine/changed_folders.h"

#include "platform/path.h"
#include "platform/system.h"

void ChangedFolders::RecordChangeOf(const std::wstring& gameFile) {
  std::wstring folder = gameFile;
  while (folder.size() > gameRoot_.size()) {
    const std::size_t separator = folder.rfind(platform::kPathSeparator);
    if (separator == std::wstring::npos || separator < gameRoot_.size()) return;
    folder.resize(separator);
    folders_.insert(folder);
  }
}

void ChangedFolders::MakeDurable() {
  // A folder that cannot be flushed leaves nothing better to do than go on: the run has
  // no way to put its entries on the disk other than this.
  for (const std::wstring& folder : folders_) platform::System().FlushFolder(folder);
  folders_.clear();
}
