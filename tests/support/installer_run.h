#pragma once
// The engine's tests run as an installer in a game layout: both text sets loaded, the
// game root found, the worker's reports recorded, and pauses recorded instead of slept.
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/launcher_config.h"
#include "config/quarnel_config.h"
#include "engine/entry_paths.h"
#include "engine/game_folders.h"
#include "engine/updater.h"
#include "platform/path.h"
#include "platform/text_encoding.h"
#include "support/game_layout.h"
#include "support/recording_report.h"

namespace engine_testing {

class InstallerRun : public testing_support::InstallerProcess {
 public:
  explicit InstallerRun(const testing_support::GameLayout& game) : InstallerProcess(game) {
    if (!LoadQuarnelConfig(QuarnelConfig()) || !LocateGameRoot(L"updates", ProgramFolder()) ||
        !LoadLauncherConfig(LauncherConfig::Instance())) {
      throw std::runtime_error("the game layout does not start");
    }
    CUpdater::Instance().AttachDialog(report);
  }
  ~InstallerRun() override { CUpdater::Instance().DetachDialog(); }

  void Sleep(std::uint32_t milliseconds) override { pauses.push_back(milliseconds); }

  // The folders of an update of the layout's patch.
  static UpdateFolders Folders(const testing_support::GameLayout& game) {
    return {platform::JoinPath(ProgramFolder(), PackageBaseName(game.Patch())), GameRootFolder(),
            InstallerFolder()};
  }

  // The message boxes shown so far, each as "text | caption".
  std::vector<std::wstring> BoxTexts() const {
    std::vector<std::wstring> texts;
    for (const auto& box : report->boxes) texts.push_back(box.text + L" | " + box.caption);
    return texts;
  }

  std::vector<std::uint32_t> pauses;
  const std::shared_ptr<RecordingReport> report = std::make_shared<RecordingReport>();
};

// The pauses between the tries of a copy that keeps failing.
inline const std::vector<std::uint32_t> kCopyPauses = {1000, 2000, 3000, 4000, 5000,
                                                       6000, 7000, 8000, 9000, 10000};

#ifndef _WIN32
// A shell script that stands in for a program (POSIX only).
inline void WriteProgram(const std::wstring& path, const std::string& body) {
  testing_support::WriteFile(path, "#!/bin/sh\n" + body + "\n");
  chmod(platform::NativePath(path).c_str(), 0755);
}

#endif

}  // namespace engine_testing
