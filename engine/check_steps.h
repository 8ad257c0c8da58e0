#pragma once
// The check phase of an update, one step per entry: every file the entry will use is
// present where required, unchanged where it is to be patched, and held open. No game
// file is changed. Each answers false after showing its message.
#include "engine/entry_paths.h"
#include "engine/held_files.h"
#include "engine/patch_index.h"

bool CheckAddedEntry(HeldFiles& held, const UpdateFolders& folders, const PatchEntry& entry);
bool CheckDeletedEntry(HeldFiles& held, const UpdateFolders& folders, const PatchEntry& entry);
bool CheckPatchedEntry(HeldFiles& held, const UpdateFolders& folders, const PatchEntry& entry);

// What the game file of a patched entry is found to be.
enum class PatchedFileState {
  Refused,  // missing, unreadable or neither: its message has been shown
  Source,   // the file the delta expects
  Rebuilt,  // already the file the delta rebuilds (an earlier run replaced it)
};

// Tests the game file of a patched entry against SrcSize/SrcCrc and, when the entry says
// what the rebuilt file must be, against DestSize/DestCrc. When it is missing or matches
// neither, shows the "Installing_PatchErr" message. A file this run already holds, under
// this name or another, counts as changed, as it could not be read.
PatchedFileState VerifyPatchedGameFile(const HeldFiles& held, const std::wstring& gameFile,
                                       const PatchEntry& entry);
