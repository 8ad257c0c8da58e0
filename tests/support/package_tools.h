#pragma once
// Package parts made with the real 7-Zip and xdelta3, as a package builder makes them, on
// every platform: found as the installer finds them (beside the program, then on PATH).
#include <boost/filesystem.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/path.h"
#include "platform/system.h"
#include "platform/text_encoding.h"

namespace testing_support {

// Runs a tool the test cannot go on without: a failure throws.
inline void RunPackageTool(const std::wstring& name, const std::vector<std::wstring>& args,
                           const std::wstring& workingFolder) {
  const auto exitCode =
      platform::System().RunProgram(platform::FindProgram(name), args, workingFolder);
  if (exitCode != 0) throw std::runtime_error("failed: " + platform::ToUtf8(name));
}

// Encodes a delta from source to target: on the bytes as they are, never through external
// decompression, like builds of xdelta3 without that feature.
inline void EncodeDelta(const std::wstring& source, const std::wstring& target,
                        const std::wstring& delta) {
  const boost::filesystem::path folder = platform::ToFsPath(delta).parent_path();
  boost::filesystem::create_directories(folder);
  RunPackageTool(L"xdelta3", {L"-e", L"-D", L"-f", L"-s", source, target, delta},
                 platform::FromFsPath(folder));
}

// Archives the file or folder called name in folder (its path in the archive is that
// name) into archive, with 7-Zip's further options.
inline void ArchiveFolder(const std::wstring& folder, const std::wstring& name,
                          const std::wstring& archive, std::vector<std::wstring> options = {}) {
  options.insert(options.begin(), {L"a", archive});
  options.push_back(name);
  RunPackageTool(L"7z", options, folder);
}

}  // namespace testing_support
