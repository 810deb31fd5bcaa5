// Plain data types of the COM and extended-MAPI interfaces the add-in is
// written against. Sizes follow the 32-bit wire meaning of each name (ULONG is
// 32 bits); pointers and handles are native.
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using LPBYTE = BYTE*;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using ULONG = std::uint32_t;
using LONG = std::int32_t;
using UINT = unsigned int;
using BOOL = int;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using LPVOID = void*;
using LPSTR = char*;
using LPCSTR = const char*;
// Text in these interfaces is 8-bit; on this platform that is UTF-8.
using TCHAR = char;
using LPTSTR = char*;
using OLECHAR = char;
using LPOLESTR = char*;
using LPCOLESTR = const char*;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// Opaque window-system handles. The host decides what they stand for (its own
// window objects); the add-in only passes them back to the host.
struct HWND__;
struct HMENU__;
using HWND = HWND__*;
using HMENU = HMENU__*;

// 64-bit integers as COM passes them; only the whole value is used here.
struct LARGE_INTEGER {
    LONGLONG QuadPart;
};
struct ULARGE_INTEGER {
    ULONGLONG QuadPart;
};

// 100-nanosecond intervals since 1601-01-01, split in two halves.
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

// A window message, as handed to a modeless window's accelerator hook.
struct MSG {
    HWND hwnd;
    UINT message;
    ULONG_PTR wParam;
    INT_PTR lParam;
    DWORD time;
};
using LPMSG = MSG*;
