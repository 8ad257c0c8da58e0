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
  // A folder that cannot be flushed does not fail the update: its changes are made, only
  // not yet certain to survive a power cut, and the run has no other way to flush them.
  for (const std::wstring& folder : folders_) platform::System().FlushFolder(folder);
  folders_.clear();
}
