#pragma once
// The Windows API for the platform's Windows sources. Its macros that rename functions by
// character set (CopyFile to CopyFileW, ...) would also rename the system's own methods of
// the same names, so they are taken back; the wide functions are called by their full names.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#undef CopyFile
#undef DeleteFile
#undef MessageBox
#undef MoveFile
