/*
 * Builds an update package from two game folders. Both folders are listed and compared, the added
 * files are linked or copied into a staged top folder inside a scratch folder under the output
 * folder, and each common file whose content differs gets an xdelta3 delta there. FileStager does
 * that work on several threads and fills one slot per common file. BuildPackage then writes the
 * index beside the staged files, packs the top folder with 7z and checks the archive's size and
 * CRC. Only after that does it move the archive into the output folder and commit the manifest,
 * and the scratch folder is removed on the way out either way.
 */
#include "package_builder.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <iostream>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>

#include "content_comparison.h"
#include "delta_encoder.h"
#include "engine/patch_index.h"
#include "folder_listing.h"
#include "index_paths.h"
#include "manifest_update.h"
#include "pack_error.h"
#include "package_archiver.h"
#include "package_index_writer.h"
#include "parallel_tasks.h"
#include "platform/path.h"
#include "platform/text_encoding.h"
#include "progress_meter.h"
#include "scratch_folder.h"
#include "tree_changes.h"

namespace fs = std::filesystem;

namespace {

// Sizes in the index and the manifest are unsigned 32-bit numbers.
constexpr std::uint64_t kLargestDescribableSize = std::numeric_limits<std::uint32_t>::max();

// Converts the wide message to UTF-8, so every refusal in this file reaches the caller as a
// PackError.
[[noreturn]] void Fail(const std::wstring& message) { throw PackError(platform::ToUtf8(message)); }

// Each version must pass IsPlainName because both become part of file names, as in "1.0-1.1.7z".
// Equal versions are refused because the package would lead from a version to itself.
void CheckVersions(const std::wstring& from, const std::wstring& to) {
  for (const std::wstring& version : {from, to}) {
    if (!platform::IsPlainName(version)) {
      Fail(L"\"" + version + L"\" cannot be a version: the package is named after it");
    }
  }
  if (from == to)
    Fail(L"the two versions are both \"" + from + L"\"; a patch leads from one version to another");
}

// A size of 4294967296 is refused while 4294967295 passes. Every size later cast to 32 bits in
// this file has been through here first.
void RefuseOversized(const std::wstring& indexPath, std::uint64_t size) {
  if (size > kLargestDescribableSize) {
    Fail(L"\"" + indexPath + L"\" has " + std::to_wstring(size) +
         L" bytes; a patch index describes files of at most 4294967295 bytes");
  }
}

// A folder of the package for the deltas whose name no added file starts with.
std::wstring ChooseDeltaFolder(const std::vector<std::wstring>& added) {
  // Tries "deltas", then "deltas-1", "deltas-2" and so on against the case-folded first element of
  // every added path, and keeps the first one unused. For example, folded top elements "deltas"
  // and "deltas-1" give "deltas-2", so no delta lands among added files.
  std::vector<std::wstring> taken;
  for (const std::wstring& path : added) taken.push_back(CaseFolded(TopElement(path)));
  std::wstring candidate = L"deltas";
  for (int suffix = 1; std::ranges::find(taken, candidate) != taken.end(); ++suffix) {
    candidate = L"deltas-" + std::to_wstring(suffix);
  }
  return candidate;
}

fs::path Native(const std::wstring& path) { return fs::path(platform::NativePath(path)); }

// The file of an index path ('\'-separated) under folder.
std::wstring FileOf(const std::wstring& folder, const std::wstring& indexPath) {
  return platform::JoinPath(folder, platform::WithNativeSeparators(indexPath));
}

void PlaceFile(const std::wstring& source, const std::wstring& destination) {
  std::error_code error;
  // The result of creating the folders is not checked: if they are missing, both the link and the
  // copy fail, and that failure is what gets reported.
  fs::create_directories(Native(destination).parent_path(), error);
  // A hard link costs no copy; a copy serves across file systems.
  fs::create_hard_link(Native(source), Native(destination), error);
  // copy_file runs only when the link failed, and it clears or replaces the link's error, so only
  // a failed copy throws.
  if (error) fs::copy_file(Native(source), Native(destination), error);
  if (error)
    throw PackError("cannot copy \"" + Native(source).string() +
                    "\" into the package: " + error.message());
}

// Each path comes from CompareListings over this same listing, so at() finds it.
std::uint64_t TotalSize(const std::vector<std::wstring>& paths, const FolderListing& listing) {
  std::uint64_t total = 0;
  for (const std::wstring& path : paths) total += listing.files.at(path);
  return total;
}

// The work on the files: added files placed in the staged package, common files compared
// and the changed ones given a delta.
class FileStager {
 public:
  // Holds references to the request, listings, changes and encoder, which must outlive the stager.
  // patches_ is sized to the common files up front, so each task writes only its own slot.
  FileStager(const PackRequest& request, const FolderListing& oldListing,
             const FolderListing& newListing, const TreeChanges& changes,
             const DeltaEncoder& encoder, std::wstring stagedTop)
      : request_(request),
        oldListing_(oldListing),
        newListing_(newListing),
        changes_(changes),
        encoder_(encoder),
        stagedTop_(std::move(stagedTop)),
        deltaFolder_(ChooseDeltaFolder(changes.added)),
        patches_(changes.common.size()) {}

  // Sizes are checked before any thread starts. Common files of equal size are left to StagePatch:
  // identical ones need no entry at any size, so two identical 5 GiB files pass, while two
  // different ones of that size are refused there.
  void Run(const WarningSink& warn) {
    for (const std::wstring& path : changes_.added)
      RefuseOversized(path, newListing_.files.at(path));
    for (const std::wstring& path : changes_.common) {
      if (oldListing_.files.at(path) != newListing_.files.at(path)) {
        RefuseOversized(path, std::max(oldListing_.files.at(path), newListing_.files.at(path)));
      }
    }
    const std::size_t commonCount = changes_.common.size();
    // The meter counts every common and added file by its new size, including common files that
    // turn out identical, because each task reports its file when it ends.
    ProgressMeter meter(
        "comparing files and making deltas", commonCount + changes_.added.size(),
        TotalSize(changes_.common, newListing_) + TotalSize(changes_.added, newListing_),
        request_.showProgress);
    // Tasks 0 to commonCount-1 are the common files and the rest are the added ones. With 3 common
    // and 2 added files, task 4 stages changes_.added[1].
    RunInParallel(commonCount + changes_.added.size(), request_.jobs, [&](std::size_t task) {
      const bool common = task < commonCount;
      const std::wstring& path =
          common ? changes_.common[task] : changes_.added[task - commonCount];
      common ? StagePatch(task) : StageAddition(path);
      meter.FileDone(newListing_.files.at(path));
    });
    // Worker threads set the flag, and it is read only after RunInParallel has joined them, so the
    // warning comes at most once.
    if (serverListChanged_) {
      warn(L"the new version changes " + std::wstring(kServerListFile) +
           L", which the installer never patches: players keep their own; it is left out of the "
           L"package");
    }
  }

  // The file that names the client version comes last: the installer switches the
  // version only once every other file is in place, so an interrupted update can be
  // finished by running it again.
  std::vector<PatchedFile> PatchedFiles() const {
    std::vector<PatchedFile> files;
    // Empty slots are the identical common files and the skipped server list; the rest keep the
    // order of changes_.common.
    for (const std::optional<PatchedFile>& patch : patches_) {
      if (patch) files.push_back(*patch);
    }
    // stable_partition keeps that order among the other files and moves the version file, when it
    // is patched, behind all of them.
    std::ranges::stable_partition(
        files, [](const PatchedFile& file) { return file.srcFile != kClientVersionFile; });
    return files;
  }

  // The sum of added file sizes and delta sizes, which is what goes into the archive before
  // compression. Several threads add to it.
  std::uint64_t PackedBytes() const { return packedBytes_; }

 private:
  // An added file goes under the same relative path in the staged top folder, which becomes the
  // package's top folder.
  void StageAddition(const std::wstring& path) {
    PlaceFile(FileOf(request_.newFolder, path), FileOf(stagedTop_, path));
    packedBytes_ += newListing_.files.at(path);
  }

  void StagePatch(std::size_t task) {
    const std::wstring& path = changes_.common[task];
    const std::wstring oldFile = FileOf(request_.oldFolder, path);
    const std::wstring newFile = FileOf(request_.newFolder, path);
    const std::uint64_t oldSize = oldListing_.files.at(path);
    const std::uint64_t newSize = newListing_.files.at(path);
    // Only files of equal size are compared. The comparison's CRCs are reused below, so
    // CheckedFileCrc32 runs only for files whose sizes differ.
    std::optional<ContentComparison> comparison;
    if (oldSize == newSize) {
      comparison = CompareContent(oldFile, newFile);
      if (comparison->identical) return;
    }
    // The server list never gets a delta. The test comes after the identity check, so an unchanged
    // list raises no warning.
    if (path == kServerListFile) {
      serverListChanged_ = true;
      return;
    }
    // For equal sizes this is the first size check; for differing sizes Run has already checked
    // both. Either way both casts below fit in 32 bits.
    RefuseOversized(path, oldSize);
    if (!comparison) {
      comparison = ContentComparison{.oldCrc = CheckedFileCrc32(oldFile),
                                     .newCrc = CheckedFileCrc32(newFile)};
    }
    // Delta paths are index paths with '\' separators under the delta folder: "data\maps\a.pak"
    // becomes "deltas\data\maps\a.pak.xd3".
    const std::wstring deltaPath = deltaFolder_ + L"\\" + path + L".xd3";
    const std::wstring stagedDelta = FileOf(stagedTop_, deltaPath);
    std::error_code error;
    // The result is not checked here; a folder that could not be made shows up below as a missing
    // delta.
    fs::create_directories(Native(stagedDelta).parent_path(), error);
    encoder_.Encode(oldFile, oldSize, newFile, stagedDelta);
    // file_size fails when the encoder left no file, and that is reported as a missing delta.
    const std::uintmax_t deltaSize = fs::file_size(Native(stagedDelta), error);
    if (error) throw PackError("xdelta3 wrote no delta for \"" + Native(newFile).string() + "\"");
    packedBytes_ += deltaSize;
    // Each task writes only patches_[task], so no two threads touch the same element and no lock
    // is needed.
    patches_[task] = PatchedFile{.patchFile = deltaPath,
                                 .srcFile = path,
                                 .srcSize = static_cast<std::uint32_t>(oldSize),
                                 .srcCrc = comparison->oldCrc,
                                 .destSize = static_cast<std::uint32_t>(newSize),
                                 .destCrc = comparison->newCrc};
  }

  const PackRequest& request_;
  const FolderListing& oldListing_;
  const FolderListing& newListing_;
  const TreeChanges& changes_;
  const DeltaEncoder& encoder_;
  const std::wstring stagedTop_;
  const std::wstring deltaFolder_;
  std::vector<std::optional<PatchedFile>> patches_;  // one place per common file
  std::atomic<std::uint64_t> packedBytes_{0};
  std::atomic<bool> serverListChanged_{false};
};

// The installer adds and deletes files before it patches any: a package that adds or
// deletes the file naming the client version switches the version first, and an
// interrupted update can then not be finished by running the installer again.
void WarnAboutAnUnpatchedVersionFile(const TreeChanges& changes, const WarningSink& warn) {
  const std::wstring versionFile = kClientVersionFile;
  const auto names = [&](const std::vector<std::wstring>& paths) {
    return std::ranges::find(paths, versionFile) != paths.end();
  };
  // A path cannot be both added and deleted, since added means absent from the old listing, so the
  // message names the one list that holds it.
  if (names(changes.added) || names(changes.deleted)) {
    warn(L"the package " + std::wstring(names(changes.added) ? L"adds " : L"deletes ") +
         versionFile +
         L" instead of patching it: the installer then changes the client version before the "
         L"other files, and an interrupted update cannot be finished by running it again");
  }
}

// The index is written as baseName.xml in the staged top folder, where top-level added files also
// go. Paths are compared case-folded, so a top-level added file of that name would collide with
// it.
void RefuseIndexNameClash(const std::vector<std::wstring>& added, const std::wstring& indexName) {
  for (const std::wstring& path : added) {
    if (CaseFolded(path) == CaseFolded(indexName)) {
      Fail(L"the new version has a file \"" + path + L"\" where the package keeps its index");
    }
  }
}

// The scratch folder lies inside the output folder, so the rename stays on one file system. If the
// manifest's commit throws PackError, the moved package is removed again, leaving the output
// folder as it was.
void Commit(const std::wstring& stagedArchive, const std::wstring& packagePath,
            ManifestUpdate& manifest) {
  std::error_code error;
  fs::rename(Native(stagedArchive), Native(packagePath), error);
  if (error)
    Fail(L"cannot write \"" + packagePath + L"\": " + platform::FromUtf8Lossy(error.message()));
  try {
    manifest.Commit();
  } catch (const PackError&) {
    fs::remove(Native(packagePath), error);
    throw;
  }
}

}  // namespace

PackSummary BuildPackage(const PackRequest& request, const WarningSink& warn) {
  CheckVersions(request.fromVersion, request.toVersion);
  // Both tools are set up before any folder is read, so a missing 7z ends the pack before any
  // listing or comparing.
  const PackageArchiver archiver(request.compressionLevel);
  const DeltaEncoder encoder(request.sourceWindowLimit);
  const FolderListing oldListing = ListFolder(request.oldFolder);
  const FolderListing newListing = ListFolder(request.newFolder);
  const TreeChanges changes = CompareListings(oldListing, newListing);
  // Warnings from the two listings and from the comparison are passed on in that order, before any
  // file is staged.
  for (const auto* warnings : {&oldListing.warnings, &newListing.warnings, &changes.warnings}) {
    for (const std::wstring& warning : *warnings) warn(warning);
  }
  WarnAboutAnUnpatchedVersionFile(changes, warn);

  PackSummary summary;
  summary.patch.srcVersion = request.fromVersion;
  summary.patch.destVersion = request.toVersion;
  // Versions "1.0" and "1.1" give "1.0-1.1". That name is used for the staged top folder, for the
  // index "1.0-1.1.xml" inside it and for the archive "1.0-1.1.7z".
  const std::wstring baseName = request.fromVersion + L"-" + request.toVersion;
  RefuseIndexNameClash(changes.added, baseName + L".xml");

  std::error_code error;
  // The error is ignored: if the output folder cannot be made, ScratchFolder's constructor throws
  // and names it.
  fs::create_directories(Native(request.outputFolder), error);
  // The scratch folder is removed with its contents when BuildPackage returns or throws; by then
  // Commit has moved a finished archive out of it.
  const ScratchFolder scratch(request.outputFolder);
  const std::wstring stagedTop = platform::JoinPath(scratch.Path(), baseName);
  fs::create_directory(Native(stagedTop), error);

  FileStager stager(request, oldListing, newListing, changes, encoder, stagedTop);
  stager.Run(warn);
  PackageIndex index{.addedFiles = changes.added,
                     .deletedFiles = changes.deleted,
                     .patchFiles = stager.PatchedFiles()};
  // PackedBytes can exceed 32 bits when the package holds over 4 GiB in total; the total is then
  // clamped to 4294967295 instead of refused.
  index.totalSize =
      static_cast<std::uint32_t>(std::min(stager.PackedBytes(), kLargestDescribableSize));
  WritePackageIndex(index, platform::JoinPath(stagedTop, baseName + L".xml"));

  const std::wstring stagedArchive = platform::JoinPath(scratch.Path(), baseName + L".7z");
  if (request.showProgress)
    std::cerr << "compressing " << ByteCount(stager.PackedBytes()) << " with 7z\n";
  // 7z runs in the scratch folder and is given the top folder's name, so the archive holds the
  // single top folder baseName with the index and files under it.
  archiver.Pack(scratch.Path(), baseName, stagedArchive);
  const std::uint64_t packageSize = fs::file_size(Native(stagedArchive), error);
  if (error) Fail(L"cannot measure the package: " + platform::FromUtf8Lossy(error.message()));
  // The manifest keeps the archive size in 32 bits, so a larger archive is refused here.
  RefuseOversized(baseName + L".7z", packageSize);
  summary.patch.Size = static_cast<std::uint32_t>(packageSize);
  summary.patch.Crc = CheckedFileCrc32(stagedArchive);
  // The installer takes a zero CRC for a missing one.
  if (summary.patch.Crc == 0) {
    Fail(
        L"the package's CRC-32 happens to be 0, which a manifest cannot hold; pack it with another "
        L"--level");
  }

  // ManifestUpdate is built only once the archive is final, from the size and CRC in
  // summary.patch. Its warnings are passed on before Commit touches the output folder.
  ManifestUpdate manifest(request.manifestPath, summary.patch);
  for (const std::wstring& warning : manifest.Warnings()) warn(warning);
  summary.packagePath = platform::JoinPath(request.outputFolder, baseName + L".7z");
  Commit(stagedArchive, summary.packagePath, manifest);
  // Counts come from the index, so patchedCount leaves out identical files and the skipped server
  // list.
  summary.addedCount = index.addedFiles.size();
  summary.deletedCount = index.deletedFiles.size();
  summary.patchedCount = index.patchFiles.size();
  return summary;
}
