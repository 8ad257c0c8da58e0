// The worker's whole update: unpack, read the index, check every entry, apply them all,
// clean up; every step reported through the updater's progress record.
#include <atomic>
#include <optional>

#include "config/patch_info.h"
#include "config/text_sets.h"
#include "engine/apply_steps.h"
#include "engine/changed_folders.h"
#include "engine/check_steps.h"
#include "engine/contained_paths.h"
#include "engine/file_utils.h"
#include "engine/game_folders.h"
#include "engine/held_files.h"
#include "engine/patch_index.h"
#include "engine/tool_runner.h"
#include "engine/updater.h"
#include "platform/file_lock.h"
#include "platform/path.h"

namespace {

using EntryStep = bool (*)(HeldFiles&, const UpdateFolders&, const PatchEntry&);
using LoggedPath = std::wstring (*)(const UpdateFolders&, const PatchEntry&);

// What the run does with an entry of one kind.
struct KindSteps {
  EntryStep check;
  EntryStep apply;
  const wchar_t* logKey;
  LoggedPath logged;  // the path its log line shows
};

constexpr KindSteps kAddedSteps{CheckAddedEntry, ApplyAddedEntry, L"Installing_Added",
                                GameFilePath};
constexpr KindSteps kDeletedSteps{CheckDeletedEntry, ApplyDeletedEntry, L"Installing_Deleted",
                                  GameFilePath};
constexpr KindSteps kPatchedSteps{CheckPatchedEntry, ApplyPatchedEntry, L"Installing_PatchFile",
                                  StagingFilePath};

const KindSteps& StepsFor(EntryKind kind) {
  if (kind == EntryKind::Added) return kAddedSteps;
  return kind == EntryKind::Deleted ? kDeletedSteps : kPatchedSteps;
}

class UpdateRun {
 public:
  UpdateRun(CUpdater& updater, const PatchInfo& patch)
      : updater_(updater),
        baseName_(PackageBaseName(patch)),
        programFolder_(ProgramFolder()),
        folders_{platform::JoinPath(programFolder_, baseName_), GameRootFolder(),
                 InstallerFolder()},
        changedFolders_(folders_.gameRoot) {}

  void Run() {
    updater_.Notify(UpdaterState::Started);
    updater_.Notify(UpdaterState::Unpacking);
    // A refused lock has shown its message, as a game file that cannot be held does, so
    // it ends as a file failure; a failed unpacking shows none and leaves no readable
    // package, so it ends as a preparation failure, like an index that cannot be read.
    if (!LockGame()) return Finish(UpdaterState::FileStepFailed);
    if (!Unpack()) return Finish(UpdaterState::PrepareFailed);
    // A package whose files are links, or a game path that links lead out of the game
    // folder, could make the run read or write anywhere: it is no readable package.
    if (!ParsePatchIndex(index_, platform::JoinPath(folders_.unpack, baseName_ + L".xml")) ||
        !EntriesStayInside(index_, folders_)) {
      updater_.SetStatusText(LauncherText(L"ParsePatchesIndexError"));
      return Finish(UpdaterState::PrepareFailed);
    }
    DeleteFolderTree(folders_.staging);
    SetTotals();
    updater_.Notify(UpdaterState::Counted);
    updater_.Notify(UpdaterState::Checking);
    if (!CheckAll()) return Finish(UpdaterState::FileStepFailed);
    updater_.Notify(UpdaterState::Applying);
    if (!ApplyAll()) return Finish(UpdaterState::FileStepFailed);
    changedFolders_.MakeDurable();
    DeleteFolderTree(folders_.unpack);
    DeleteFolderTree(folders_.staging);
    Finish(UpdaterState::Succeeded);
  }

 private:
  // One run per game at a time, from whichever folder below updates it starts: a second
  // run would unpack over the files the first one copies from, empty the staging folder
  // they share and find the game's files held. The game root is what every run shares
  // and none deletes, so it carries the lock; the message names this run's package.
  bool LockGame() {
    gameLock_.emplace(folders_.gameRoot);
    if (gameLock_->IsLocked()) return true;
    ShowFileRefused(PackagePath());
    return false;
  }

  std::wstring PackagePath() const {
    return platform::JoinPath(programFolder_, baseName_ + L".7z");
  }

  // A failed unpacking (a full disk, a damaged archive) may leave the index but not
  // every file: it counts as an unreadable package, before any game file is touched.
  // The package's base name names a folder and files beside the installer, so it must be
  // a plain name: anything else could make the run unpack or delete elsewhere. An
  // installer inside the staging folder is refused: emptying that folder would delete the
  // installer, its package and the unpacked files.
  bool Unpack() {
    if (!platform::IsPlainName(baseName_) || platform::IsWithin(programFolder_, folders_.staging))
      return false;
    const ToolResult result = RunArchiver(PackagePath(), programFolder_);
    if (result == ToolResult::Failed)
      updater_.SetStatusText(LauncherText(L"ParsePatchesIndexError"));
    return result == ToolResult::Succeeded;
  }

  void SetTotals() {
    const auto total = static_cast<std::uint32_t>(EntryCount(index_));
    updater_.checkedCount.store(0, std::memory_order_relaxed);
    updater_.checkTotal.store(total, std::memory_order_relaxed);
    updater_.updatedCount.store(0, std::memory_order_relaxed);
    updater_.updateTotal.store(total, std::memory_order_relaxed);
  }

  bool CheckAll() {
    return AllEntries(index_, [this](const PatchEntry& entry) { return CheckOne(entry); });
  }

  bool CheckOne(const PatchEntry& entry) {
    if (!StepsFor(entry.kind).check(held_, folders_, entry)) return false;
    updater_.checkedCount.fetch_add(1, std::memory_order_relaxed);
    return true;
  }

  bool ApplyAll() {
    return AllEntries(index_, [this](const PatchEntry& entry) { return ApplyOne(entry); });
  }

  bool ApplyOne(const PatchEntry& entry) {
    const KindSteps& steps = StepsFor(entry.kind);
    // The new version is named only once every earlier change is on the disk: a power
    // cut must not leave it named while a replaced file is lost, as a later run could
    // then not finish the update.
    if (entry.SrcFile == kClientVersionFile) changedFolders_.MakeDurable();
    if (!steps.apply(held_, folders_, entry)) return false;
    // Also what an interrupted earlier run changed and this one finds done.
    changedFolders_.RecordChangeOf(GameFilePath(folders_, entry));
    updater_.updatedCount.fetch_add(1, std::memory_order_relaxed);
    updater_.AddLogLine(QuarnelText(steps.logKey) + steps.logged(folders_, entry));
    return true;
  }

  void Finish(UpdaterState end) {
    updater_.Notify(end);
    held_.ReleaseAllHeldFiles();
  }

  CUpdater& updater_;
  const std::wstring baseName_;
  const std::wstring programFolder_;
  const UpdateFolders folders_;
  PatchIndex index_;
  HeldFiles held_;
  ChangedFolders changedFolders_;
  std::optional<platform::FileLock> gameLock_;
};

}  // namespace

void CUpdater::run(const PatchInfo& patch) {
  if (!IsComplete(patch)) return;
  UpdateRun(*this, patch).Run();
}
