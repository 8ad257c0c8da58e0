/*
 * Creates a folder with a unique random name under parent and throws PackError if it cannot. On
 * destruction it removes the folder with everything in it and ignores any error there.
 */
#include "scratch_folder.h"

#include <boost/filesystem.hpp>

#include "pack_error.h"
#include "platform/path.h"

namespace fs = boost::filesystem;

ScratchFolder::ScratchFolder(const std::wstring& parent) {
  const fs::path folder =
      fs::path(platform::NativePath(parent)) / fs::unique_path(".quarnel-pack-%%%%%%%%");
  boost::system::error_code error;
  if (!fs::create_directory(folder, error)) {
    throw PackError("cannot write in \"" + platform::NativePath(parent) + "\": " + error.message());
  }
  path_ = platform::WidePath(folder.string());
}

ScratchFolder::~ScratchFolder() {
  boost::system::error_code ignored;
  fs::remove_all(platform::NativePath(path_), ignored);
}
