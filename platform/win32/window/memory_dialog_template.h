#pragma once
// A dialog template as a resource compiler lays it out (DLGTEMPLATE and DLGITEMTEMPLATE
// records), for DialogBoxIndirectParamW.
#include <vector>

#include "platform/dialog_template.h"
#include "platform/win32/windows_api.h"

namespace platform {

// The records, DWORD-aligned at the start of the buffer.
std::vector<DWORD> BuildMemoryDialogTemplate(const DialogTemplate& dialogTemplate);

}  // namespace platform
