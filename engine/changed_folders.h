#pragma once
// The game folders whose entries an update changed since they were last made durable.
// Copies and moves put a file's bytes on the disk before it takes its name; what a power
// cut could still undo is the names themselves, which live in the folders.
#include <set>
#include <string>
#include <utility>

class ChangedFolders {
 public:
  explicit ChangedFolders(std::wstring gameRoot) : gameRoot_(std::move(gameRoot)) {}

  // Notes the folder of a game file that was added, replaced or deleted, and every folder
  // above it up to the game root, as copying the file may have created them.
  void RecordChangeOf(const std::wstring& gameFile);
  // Flushes every noted folder, then forgets them.
  void MakeDurable();

 private:
  std::wstring gameRoot_;
  std::set<std::wstring> folders_;
};
