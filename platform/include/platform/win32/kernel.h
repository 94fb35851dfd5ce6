// KERNEL32 and the resource services of USER32: time, module, debugger output and resources.
#pragma once

#include "platform/win32/types.h"

// Resource types.
#define RT_ICON MAKEINTRESOURCEA(3)
// The types are small numbers carried as pointers, so FindResourceA matches them by number, not by
// text.
#define RT_BITMAP MAKEINTRESOURCEA(2)
#define RT_STRING MAKEINTRESOURCEA(6)
#define RT_RCDATA MAKEINTRESOURCEA(10)
#define RT_GROUP_ICON MAKEINTRESOURCEA(14)

DWORD WINAPI GetTickCount();
void WINAPI Sleep(DWORD milliseconds);
HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName);
void WINAPI OutputDebugStringA(LPCSTR text);
int WINAPI lstrlenA(LPCSTR text);

// The name comes before the type, the reverse of FindModuleResource. The bytes come from
// FindResourceA, then LoadResource, then LockResource; SizeofResource gives their length.
HRSRC WINAPI FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
HGLOBAL WINAPI LoadResource(HMODULE module, HRSRC resource);
LPVOID WINAPI LockResource(HGLOBAL loaded);
DWORD WINAPI SizeofResource(HMODULE module, HRSRC resource);
int WINAPI LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax);
