// quarnel-pack: builds the patch package that updates a game folder from one version to
// the next, and records it in the launcher manifest.
#include <boost/program_options.hpp>
#include <clocale>
#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>

#include "pack_error.h"
#include "package_builder.h"
#include "platform/terminal.h"
#include "platform/text_encoding.h"
#include "progress_meter.h"

namespace po = boost::program_options;

namespace {

// 1 is for a failure after valid usage and 2 for an option error, as the help text states.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Option values are kept exactly as given, as narrow strings; RequestFrom converts them and names
// the option when a value is not UTF-8.
struct CommandLine {
  std::string oldFolder, newFolder, fromVersion, toVersion, outputFolder, manifestPath;
  // 0 means the option was not given; RequestFrom then takes one job per core.
  unsigned jobs = 0;
  int level = 5;
  // A size in MiB, turned into bytes by shifting left 20 places once the range has been checked.
  std::uint64_t sourceWindowMiB = 1024;
  bool quiet = false;
};

// Each option writes into a field of line through a pointer, so line must outlive the returned
// description and po::notify.
po::options_description Options(CommandLine& line) {
  po::options_description options(
      "Usage: quarnel-pack --old DIR --new DIR --from VERSION --to VERSION [options]\n\n"
      "Compares two versions of a game folder and writes the package <from>-<to>.7z that the\n"
      "installer applies: files only in the new version are added, files only in the old one\n"
      "are deleted, and changed files are rebuilt from xdelta3 deltas, each with the length and\n"
      "CRC-32 it has before and after, so that the installer verifies what it rebuilds and\n"
      "finishes an interrupted update when it runs again. profile\\Launcher.cfg, which names the\n"
      "client version, is patched last. The client patch, with the package's length and CRC-32,\n"
      "is recorded in the launcher manifest index.xml.\n"
      "Needs 7z and xdelta3, beside quarnel-pack or on PATH.\n\n"
      "Warnings go to standard error: a change of profile\\ServerList.ini (the installer never\n"
      "patches it, so it is left out), files left out because an index cannot name them, and a\n"
      "profile\\Launcher.cfg that is added or deleted instead of patched (the version then\n"
      "changes before the other files, and an interrupted update cannot be finished).\n"
      "Exit status: 0 done; 1 failed, with the output folder and manifest as they were;\n"
      "2 wrong usage.\n\nOptions");
  // Required options make po::notify throw when they are missing, and main reports that as a usage
  // error.
  options.add_options()("old", po::value(&line.oldFolder)->value_name("DIR")->required(),
                        "the game folder of the version players have")(
      "new", po::value(&line.newFolder)->value_name("DIR")->required(),
      "the game folder of the version the package leads to")(
      "from", po::value(&line.fromVersion)->value_name("VERSION")->required(),
      "the old client version, as CurClientVersion names it in profile/Launcher.cfg")(
      "to", po::value(&line.toVersion)->value_name("VERSION")->required(),
      "the new client version")(
      "output", po::value(&line.outputFolder)->value_name("DIR")->default_value("."),
      "folder that receives <from>-<to>.7z (created when missing; a package of the same name is "
      "replaced)")("manifest", po::value(&line.manifestPath)->value_name("FILE"),
                   "launcher manifest to update, or to create when missing (default: index.xml in "
                   "the output folder)")(
      "jobs,j", po::value(&line.jobs)->value_name("N"),
      "files compared and deltas made at the same time (default: one per processor core)")(
      "level", po::value(&line.level)->value_name("0-9")->default_value(5),
      "7z compression level of the package")(
      "source-window", po::value(&line.sourceWindowMiB)->value_name("MIB")->default_value(1024),
      "largest xdelta3 source window, 64 to 2047: content moved within a file is found when the "
      "file is at most this large; each running xdelta3 may take about twice this in memory")(
      "quiet,q", po::bool_switch(&line.quiet), "no progress line on the terminal")(
      "help,h", "show this help and exit");
  return options;
}

std::wstring Wide(const std::string& argument, const char* option) {
  const std::optional<std::wstring> wide = platform::FromUtf8(argument);
  if (!wide) throw PackError(std::string("--") + option + " is not UTF-8");
  return *wide;
}

// The path is made absolute against the current directory and then normalized, so "a/../b" becomes
// "<cwd>/b".
std::wstring AbsoluteFolder(const std::string& argument, const char* option) {
  return Wide(std::filesystem::absolute(argument).lexically_normal().string(), option);
}

PackRequest RequestFrom(const CommandLine& line) {
  PackRequest request;
  request.oldFolder = AbsoluteFolder(line.oldFolder, "old");
  request.newFolder = AbsoluteFolder(line.newFolder, "new");
  request.fromVersion = Wide(line.fromVersion, "from");
  request.toVersion = Wide(line.toVersion, "to");
  request.outputFolder = AbsoluteFolder(line.outputFolder, "output");
  // The default manifest is index.xml in the output folder; a failed conversion is reported
  // against --output, where the path came from.
  request.manifestPath =
      line.manifestPath.empty()
          ? AbsoluteFolder((std::filesystem::path(line.outputFolder) / "index.xml").string(),
                           "output")
          : AbsoluteFolder(line.manifestPath, "manifest");
  // hardware_concurrency may return 0 when the count is unknown; the max keeps at least one job.
  request.jobs = line.jobs != 0 ? line.jobs : std::max(1u, std::thread::hardware_concurrency());
  if (line.level < 0 || line.level > 9) throw PackError("--level must lie between 0 and 9");
  request.compressionLevel = line.level;
  // The range is checked before the shift; 1024 MiB becomes 1073741824 bytes.
  if (line.sourceWindowMiB < 64 || line.sourceWindowMiB > 2047) {
    throw PackError("--source-window must lie between 64 and 2047 MiB");
  }
  request.sourceWindowLimit = line.sourceWindowMiB << 20;
  // The progress line is drawn only on a terminal, so output redirected to a file or a pipe gets
  // no progress updates.
  request.showProgress = !line.quiet && platform::StandardErrorIsTerminal();
  return request;
}

void Warn(const std::wstring& warning) {
  std::cerr << "quarnel-pack: warning: " << platform::ToUtf8(warning) << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  // CaseFolded relies on towlower, and the default "C" locale folds only ASCII letters.
  std::setlocale(LC_CTYPE, "C.UTF-8");  // letter case of names outside ASCII
  CommandLine line;
  const po::options_description options = Options(line);
  po::variables_map values;
  try {
    // Help is checked before po::notify, so --help works without the required options.
    po::store(po::parse_command_line(argc, argv, options), values);
    if (values.count("help")) {
      std::cout << options << '\n';
      return 0;
    }
    po::notify(values);
  } catch (const po::error& error) {
    std::cerr << "quarnel-pack: " << error.what() << "\nTry quarnel-pack --help.\n";
    return kExitUsage;
  }
  try {
    // Warnings go to Warn as they occur; the summary goes to standard output only on success.
    const PackSummary summary = BuildPackage(RequestFrom(line), Warn);
    std::cout << platform::ToUtf8(summary.packagePath) << ": " << summary.addedCount << " added, "
              << summary.deletedCount << " deleted, " << summary.patchedCount << " patched; "
              << ByteCount(summary.patch.Size) << ", CRC " << summary.patch.Crc << '\n';
    return 0;
  } catch (const std::exception& error) {  // PackError, or the system out of memory or files
    std::cerr << "quarnel-pack: error: " << error.what() << '\n';
    return kExitFailure;
  }
}
