#include "engine/held_files.h"

#include "config/text_sets.h"
#include "engine/updater.h"

// The installer's text under the launcher's "Error" caption. Captions are the system's
// choice message by message, not the text set's of the message: a patch source that
// differs goes under the installer's "Error", the apply steps' messages under the
// launcher's.
void ShowFileRefused(const std::wstring& path) {
  CUpdater::Instance().ShowMessage(FormatText(QuarnelText(L"Installing_FileFalid"), path),
                                   LauncherText(L"Error"));
}

bool HeldFiles::HoldFileOpen(const std::wstring& path) {
  // A file already held is refused here: opening it again would only break our own lease.
  if (!IsHeld(path)) {
    platform::ExclusiveFile file(path);
    if (file.IsHeld()) {
      identities_.insert(file.Identity());
      files_.emplace(path, std::move(file));
      return true;
    }
  }
  ShowFileRefused(path);
  return false;
}

void HeldFiles::ReleaseHeldFile(const std::wstring& path) {
  const auto held = files_.find(path);
  if (held == files_.end()) return;
  identities_.erase(held->second.Identity());
  files_.erase(held);
}

void HeldFiles::ReleaseAllHeldFiles() {
  files_.clear();
  identities_.clear();
}

bool HeldFiles::IsHeld(const std::wstring& path) const {
  if (files_.count(path) != 0) return true;
  if (identities_.empty()) return false;
  const auto identity = platform::IdentityOf(path);
  return identity && identities_.count(*identity) != 0;
}
