#include "ui/update_thread.h"

#include <system_error>
#include <thread>

#include "engine/updater.h"

namespace {

void RunWorker(CUpdater* updater, const PatchInfo& patch,
               const std::shared_ptr<std::atomic<bool>>& updateLaunched) {
  updater->run(patch);
  // A run that reported nothing (an incomplete patch) leaves Install usable; any other
  // run is the program's one update.
  if (updater->state.load(std::memory_order_acquire) == UpdaterState::Idle)
    updateLaunched->store(false);
}

}  // namespace

bool StartUpdateThread(CUpdater& updater, const PatchInfo& patch,
                       std::shared_ptr<std::atomic<bool>> updateLaunched) {
  try {
    // The thread keeps its own copies of the arguments until it ends.
    std::thread worker(RunWorker, &updater, patch, std::move(updateLaunched));
    worker.detach();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}
