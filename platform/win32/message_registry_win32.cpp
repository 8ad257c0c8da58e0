#include "platform/message_registry.h"

#include "platform/win32/windows_api.h"

namespace platform {

// The system's own registry: the same name gives the same message in every process.
std::uint32_t RegisterMessageName(const std::wstring& name) {
  return RegisterWindowMessageW(name.c_str());
}

}  // namespace platform
