#pragma once
// The files one update run holds open exclusively, from the check that proves them
// unused and unchanged until the step that uses them (see platform/exclusive_file.h for
// what a hold guarantees). Paths are compared exactly, as the run builds them; a held file
// is also known under any other name that leads to it (a hard link, a symbolic link), so
// the run never opens it again and waits on its own hold.
#include <cstddef>
#include <map>
#include <set>
#include <string>

#include "platform/exclusive_file.h"
#include "platform/file_identity.h"

// Shows the "Installing_FileFalid" message for a file that could not be held or locked.
void ShowFileRefused(const std::wstring& path);

class HeldFiles {
 public:
  HeldFiles() = default;
  HeldFiles(const HeldFiles&) = delete;
  HeldFiles& operator=(const HeldFiles&) = delete;

  // Holds the existing file at path. When that is refused (missing, in use, read-only,
  // already held under this or another name, neither a file nor a folder) shows the
  // "Installing_FileFalid" message and answers false.
  bool HoldFileOpen(const std::wstring& path);
  // Closes the file held for path, if any.
  void ReleaseHeldFile(const std::wstring& path);
  void ReleaseAllHeldFiles();

  // Whether the file at path is held, by this name or another.
  bool IsHeld(const std::wstring& path) const;
  std::size_t Count() const { return files_.size(); }

 private:
  std::map<std::wstring, platform::ExclusiveFile> files_;
  std::set<platform::FileIdentity> identities_;
};
