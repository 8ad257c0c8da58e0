#pragma once
// A regular file opened for reading from start to end (never a folder).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/file_handle.h"

namespace platform {

class InputFile {
 public:
  // Nothing when the path cannot be opened for reading without waiting (a file held with
  // a lease) or is a folder.
  static std::optional<InputFile> Open(const std::wstring& path);

  // Length at the time of opening.
  std::int64_t Size() const { return size_; }
  // Bytes read into buffer; 0 at the end or on an error.
  std::size_t Read(void* buffer, std::size_t capacity);
  // The same from a given offset; several threads may read at once. Not to be mixed with
  // Read, whose position it may move (on Windows).
  std::size_t ReadAt(void* buffer, std::size_t capacity, std::int64_t offset);

 private:
  InputFile(OwnedFileHandle file, std::int64_t size) : file_(std::move(file)), size_(size) {}

  OwnedFileHandle file_;
  std::int64_t size_;
};

}  // namespace platform
