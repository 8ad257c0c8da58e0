#include "engine/check_steps.h"

#include <optional>

#include "config/text_sets.h"
#include "engine/crc32.h"
#include "engine/file_utils.h"
#include "engine/updater.h"
#include "platform/system.h"

namespace {

// A missing file is no error here; the apply step deals with it.
bool HoldIfPresent(HeldFiles& held, const std::wstring& path) {
  return !PathExists(path) || held.HoldFileOpen(path);
}

// An existing file compared with expected lengths and CRCs: its length is read once, and
// its CRC once, only when a length agrees.
class FileComparison {
 public:
  explicit FileComparison(const std::wstring& path) : path_(path), length_(FileLength(path)) {}

  bool Matches(std::uint32_t length, std::uint32_t crc) {
    if (!LengthMatches(length_, length)) return false;
    if (!crc_) crc_ = FileCrc32(path_);
    return *crc_ == crc;
  }

 private:
  const std::wstring& path_;
  const std::int64_t length_;
  std::optional<std::uint32_t> crc_;
};

PatchedFileState Compare(const std::wstring& gameFile, const PatchEntry& entry) {
  if (!PathExists(gameFile)) return PatchedFileState::Refused;
  FileComparison file(gameFile);
  if (file.Matches(entry.SrcSize, entry.SrcCrc)) return PatchedFileState::Source;
  if (entry.HasDest && file.Matches(entry.DestSize, entry.DestCrc))
    return PatchedFileState::Rebuilt;
  return PatchedFileState::Refused;
}

}  // namespace

PatchedFileState VerifyPatchedGameFile(const HeldFiles& held, const std::wstring& gameFile,
                                       const PatchEntry& entry) {
  if (!held.IsHeld(gameFile)) {
    platform::SetLastErrorCode(0);
    const PatchedFileState state = Compare(gameFile, entry);
    if (state != PatchedFileState::Refused) return state;
    // Once the holds have taken every file handle the process may open, the file cannot
    // even be read: it is a file that cannot be held, not one that differs.
    if (platform::IsOutOfFileHandles(platform::LastErrorCode())) {
      ShowFileRefused(gameFile);
      return PatchedFileState::Refused;
    }
  }
  // The installer's caption, where a refused file takes the launcher's (ShowFileRefused).
  CUpdater::Instance().ShowMessage(FormatText(QuarnelText(L"Installing_PatchErr"), gameFile),
                                   QuarnelText(L"Error"));
  return PatchedFileState::Refused;
}

bool CheckAddedEntry(HeldFiles& held, const UpdateFolders& folders, const PatchEntry& entry) {
  return HoldIfPresent(held, PackageFilePath(folders, entry));
}

bool CheckDeletedEntry(HeldFiles& held, const UpdateFolders& folders, const PatchEntry& entry) {
  return HoldIfPresent(held, GameFilePath(folders, entry));
}

bool CheckPatchedEntry(HeldFiles& held, const UpdateFolders& folders, const PatchEntry& entry) {
  const std::wstring gameFile = GameFilePath(folders, entry);
  return VerifyPatchedGameFile(held, gameFile, entry) != PatchedFileState::Refused &&
         held.HoldFileOpen(gameFile) && held.HoldFileOpen(PackageFilePath(folders, entry));
}
