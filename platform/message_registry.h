#pragma once
// Window messages registered by name, as the worker's state reports travel.
#include <cstdint>
#include <string>

namespace platform {

// Identifier of a window message registered by name; the same name gives the same value
// for the life of the process. Needs no back-end, so it works during static initialisation.
std::uint32_t RegisterMessageName(const std::wstring& name);

}  // namespace platform
