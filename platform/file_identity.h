#pragma once
// Which file a path leads to, the same under every name that reaches it (hard links,
// symbolic links): the file system's device and file number.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t number = 0;

  auto operator<=>(const FileIdentity&) const = default;
};

// Nothing when the path leads to no file.
std::optional<FileIdentity> IdentityOf(const std::wstring& path);

}  // namespace platform
