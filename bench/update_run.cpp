// Time of a whole update run (unpack, check, apply, clean up) with the real 7z and
// xdelta3, on a package of many small entries of each kind and one large patched file.
// Usage: update_run [small entries per kind] [MiB of the large file]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "config/patch_info.h"
#include "engine/crc32.h"
#include "engine/game_folders.h"
#include "engine/updater.h"
#include "platform/path.h"
#include "platform/system.h"

namespace {

namespace fs = boost::filesystem;
using Clock = std::chrono::steady_clock;

// The installer as if it lay in the game's updates folder.
class InstallerInGame : public platform::SystemServices {
 public:
  // Reports the given file as the executable path, so the services describe an installer lying in
  // the game's updates folder; every other service is the base class's.
  explicit InstallerInGame(const fs::path& installer)
      : installer_(platform::WidePath(installer.string())) {}
  std::wstring ExecutablePath() override { return installer_; }

 private:
  std::wstring installer_;
};

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path.string(), std::ios::binary) << bytes;
}

// The same seed always gives the same bytes, so each file's content and CRC stay the same across
// runs.
std::string RandomBytes(std::size_t length, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(length, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// CRC-32 of the whole string from kCrc32Initial, the value written as SrcCrc in the index.
std::uint32_t Crc(const std::string& bytes) {
  return Crc32Update(kCrc32Initial, bytes.data(), bytes.size());
}

// Output is discarded; any nonzero status of the command ends the bench with exit status 1.
void Shell(const std::string& command) {
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
    std::fprintf(stderr, "failed: %s\n", command.c_str());
    std::exit(1);
  }
}

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The index element of one patched file: its delta under d, its game file, and the game file's
// size and CRC in decimal, so a 4096-byte source gives SrcSize="4096".
std::string PatchElement(const std::string& name, const std::string& source) {
  return "<Patch PatchFile=\"d\\" + name + "\" SrcFile=\"" + name + "\" SrcSize=\"" +
         std::to_string(source.size()) + "\" SrcCrc=\"" + std::to_string(Crc(source)) + "\"/>";
}

}  // namespace

int main(int argc, char** argv) {
  const int entries = argc > 1 ? std::atoi(argv[1]) : 1000;
  const std::size_t largeMiB = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 256;
  platform::RaiseOpenFileLimit();
  const fs::path base = fs::temp_directory_path() / fs::unique_path("quarnel-run-bench-%%%%-%%%%");
  const fs::path root = base / "Game";
  // The package is built in build/1-2 and archived from build, so the archive holds the 1-2 folder
  // with 1-2.xml, small and d.
  const fs::path top = base / "build" / "1-2";
  Write(root / "Launcher.exe", "l");
  Write(root / "qvtr.exe", "q");
  // An empty file at the path that InstallerInGame reports as the executable.
  Write(root / "updates" / "quarnel", "");

  // Each patched file: its game file, its target and its delta.
  struct Patched {
    fs::path source, target, delta;
  };
  std::vector<Patched> deltas;
  std::string added, deleted, patched;
  // Each i gives one added, one deleted and one patched entry; with the large file, 1000 gives
  // 3001 entries.
  for (int i = 0; i < entries; ++i) {
    const std::string name = "file " + std::to_string(i) + ".dat";
    const std::string source = RandomBytes(4096, i);
    Write(top / "small" / name, "added " + std::to_string(i));
    added += "<Patch SrcFile=\"small\\" + name + "\"/>";
    Write(root / ("old " + name), "old");
    deleted += "<Patch SrcFile=\"old " + name + "\"/>";
    Write(root / "patched" / name, source);
    // The target is the source with four bytes appended, so each small delta stays tiny.
    Write(base / "targets" / name, source + "tail");
    deltas.push_back(
        {root / "patched" / name, base / "targets" / name, top / "d" / "patched" / name});
    patched += PatchElement("patched\\" + name, source);
  }
  const std::string largeSource = RandomBytes(largeMiB << 20, 7);
  std::string largeTarget = largeSource;
  // Replaces 4096 bytes in the middle, at offset 128 MiB for the default 256 MiB, so the delta is
  // small against a large source.
  largeTarget.replace(largeTarget.size() / 2, 4096, RandomBytes(4096, 8));
  Write(root / "large.pak", largeSource);
  Write(base / "targets" / "large.pak", largeTarget);
  deltas.push_back({root / "large.pak", base / "targets" / "large.pak", top / "d" / "large.pak"});
  patched += PatchElement("large.pak", largeSource);
  Write(top / "1-2.xml", "<Root><Patches><AddedFiles>" + added + "</AddedFiles><DeletedFiles>" +
                             deleted + "</DeletedFiles><PatchFiles>" + patched +
                             "</PatchFiles></Patches></Root>");

  // The build time covers the xdelta3 encodes and the 7z archive and is printed apart from the
  // run.
  const auto buildStart = Clock::now();
  for (const Patched& file : deltas) {
    fs::create_directories(file.delta.parent_path());
    Shell("xdelta3 -e -D -f -s '" + file.source.string() + "' '" + file.target.string() + "' '" +
          file.delta.string() + "'");
  }
  Shell("cd '" + (base / "build").string() + "' && 7z a -mx1 '" +
        (root / "updates" / "1-2.7z").string() + "' 1-2");
  const double buildSeconds = SecondsSince(buildStart);

  InstallerInGame installer(root / "updates" / "quarnel");
  const platform::ScopedSystemServices scope(installer);
  // With the services in place while scope lives, the game root is located from the installer's
  // folder before the run.
  LocateGameRoot(L"updates", ProgramFolder());
  const PatchInfo patch{L"1", L"2", 1, 1};
  const auto runStart = Clock::now();
  CUpdater::Instance().run(patch);
  const double runSeconds = SecondsSince(runStart);

  const CUpdater& updater = CUpdater::Instance();
  std::printf(
      "package: %d added, %d deleted, %d small patched, 1 patched file of %zu MiB (built in %.1f "
      "s)\n",
      entries, entries, entries, largeMiB, buildSeconds);
  std::printf("run:     state %u, %u of %u entries applied, %.2f s\n",
              static_cast<unsigned>(updater.state.load()), updater.updatedCount.load(),
              updater.updateTotal.load(), runSeconds);
  fs::remove_all(base);
  // The temporary folder is already removed; the exit status is 0 only when the update ended
  // Succeeded.
  return updater.state.load() == UpdaterState::Succeeded ? 0 : 1;
}
