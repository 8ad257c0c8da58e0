#include "platform/input_file.h"

#include <algorithm>
#include <limits>

#include "platform/win32/file_handle_win32.h"

namespace platform {

namespace {

// ReadFile takes at most a DWORD of bytes at a time.
DWORD ReadableAmount(std::size_t capacity) {
  return static_cast<DWORD>(std::min<std::size_t>(capacity, std::numeric_limits<DWORD>::max()));
}

}  // namespace

std::optional<InputFile> InputFile::Open(const std::wstring& path) {
  // Shares reading and writing, as the C library's "rb" does, so a file that someone holds
  // without sharing is refused. Without backup semantics a folder does not open.
  UniqueHandle handle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  LARGE_INTEGER size{};
  if (!handle.Valid() || !GetFileSizeEx(handle.Get(), &size)) return std::nullopt;
  return InputFile(OwnHandle(std::move(handle)), size.QuadPart);
}

std::size_t InputFile::Read(void* buffer, std::size_t capacity) {
  DWORD got = 0;
  if (!ReadFile(file_->Handle(), buffer, ReadableAmount(capacity), &got, nullptr)) return 0;
  return got;
}

std::size_t InputFile::ReadAt(void* buffer, std::size_t capacity, std::int64_t offset) {
  // Each read names its own offset, so reads on several threads do not disturb each other.
  OVERLAPPED position{};
  position.Offset = static_cast<DWORD>(offset);
  position.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
  DWORD got = 0;
  if (!ReadFile(file_->Handle(), buffer, ReadableAmount(capacity), &got, &position)) return 0;
  return got;
}

}  // namespace platform
