// A small window-system layer shared by the host and the add-in: menus,
// windows with a caption and a parent, and toolbars with bitmaps and buttons.
// Handles are pointers to plain objects owned by whoever created them, so code
// in a loaded library and in the program that loaded it act on the very same
// menu or toolbar; there is no process-wide table of handles. Names, flags and
// return conventions follow the Win32 calls they stand for.
#pragma once

#include <cstdint>

#include "selvane/mapi/exchext.h"

using UINT_PTR = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;

// ---- Menus -------------------------------------------------------------------------

inline constexpr UINT MF_BYCOMMAND = 0x00000000;
inline constexpr UINT MF_BYPOSITION = 0x00000400;
inline constexpr UINT MF_STRING = 0x00000000;
inline constexpr UINT MF_ENABLED = 0x00000000;
inline constexpr UINT MF_GRAYED = 0x00000001;
inline constexpr UINT MF_DISABLED = 0x00000002;
inline constexpr UINT MF_UNCHECKED = 0x00000000;
inline constexpr UINT MF_CHECKED = 0x00000008;
inline constexpr UINT MF_POPUP = 0x00000010;
inline constexpr UINT MF_SEPARATOR = 0x00000800;

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and every popup it holds.
BOOL DestroyMenu(HMENU menu);

// Inserts before the item at `position` (MF_BYPOSITION; past the end appends)
// or before the item with that command (MF_BYCOMMAND). With MF_POPUP, `idNewItem`
// is the popup's HMENU, which the menu then owns.
BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR text);
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCSTR text);
// RemoveMenu detaches an item (a popup survives); DeleteMenu also destroys it.
BOOL RemoveMenu(HMENU menu, UINT item, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT item, UINT flags);

// The previous MF_CHECKED / MF_GRAYED|MF_DISABLED bits, or (DWORD)-1 when the
// item does not exist. By command, submenus are searched too.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
// The item's flags (checked, grayed, disabled, separator, popup), or (UINT)-1.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);

int GetMenuItemCount(HMENU menu);  // -1 for a null menu
// The command of the item at `position`: 0 for a separator, (UINT)-1 for a
// popup or a position outside the menu.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
// Copies the item's text (at most max - 1 bytes plus a terminator) and answers
// its length; with a null buffer only the length. 0 when there is no item.
int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int max, UINT flags);

// The menu, among `root` and its popups, that holds the command, and the
// command's position in it.
BOOL FindMenuCommand(HMENU root, UINT command, HMENU* holder, int* position);

// ---- Windows -----------------------------------------------------------------------

// A window with a caption; a child is destroyed with its parent. A menu set on
// a window is destroyed with it.
HWND CreateHostWindow(LPCSTR caption, HWND parent);
BOOL DestroyWindow(HWND window);
HWND GetParent(HWND window);
int GetWindowTextA(HWND window, LPSTR buffer, int max);
BOOL SetWindowTextA(HWND window, LPCSTR text);
HMENU GetMenu(HWND window);
BOOL SetMenu(HWND window, HMENU menu);

// ---- Toolbars ----------------------------------------------------------------------

// A toolbar is a child window that also holds images and buttons.
HWND CreateToolbarWindow(HWND parent);
BOOL IsToolbar(HWND window);

// One bitmap resource of `count` images; answers the index of its first
// image, -1 for a window that is no toolbar.
int ToolbarAddBitmap(HWND toolbar, int count, UINT resourceId);
int ToolbarImageCount(HWND toolbar);
// The resource the image came from; 0 when there is no such image.
UINT ToolbarImageResource(HWND toolbar, int image);

BOOL ToolbarAddButtons(HWND toolbar, UINT count, const TBBUTTON* buttons);
// Inserts before `index` (past the end appends).
BOOL ToolbarInsertButton(HWND toolbar, int index, const TBBUTTON* button);
BOOL ToolbarDeleteButton(HWND toolbar, int index);
int ToolbarButtonCount(HWND toolbar);
// -1 when no button has the command.
int ToolbarCommandToIndex(HWND toolbar, int command);
BOOL ToolbarGetButton(HWND toolbar, int index, TBBUTTON* button);
// The text shown with or as tooltip of a button, kept by index.
BOOL ToolbarSetButtonText(HWND toolbar, int index, LPCSTR text);
int ToolbarGetButtonText(HWND toolbar, int index, LPSTR buffer, int max);

// State by command: TBSTATE_* bits; -1 / FALSE when no button has the command.
int ToolbarGetState(HWND toolbar, int command);
BOOL ToolbarSetState(HWND toolbar, int command, BYTE state);
BOOL ToolbarCheckButton(HWND toolbar, int command, BOOL checked);
BOOL ToolbarEnableButton(HWND toolbar, int command, BOOL enabled);
BOOL ToolbarPressButton(HWND toolbar, int command, BOOL pressed);

// The same toolbar operations as window messages, for code written against
// them: wParam and lParam carry what the named call takes.
inline constexpr UINT TB_ENABLEBUTTON = 0x0401;
inline constexpr UINT TB_CHECKBUTTON = 0x0402;
inline constexpr UINT TB_PRESSBUTTON = 0x0403;
inline constexpr UINT TB_ISBUTTONENABLED = 0x0409;
inline constexpr UINT TB_ISBUTTONCHECKED = 0x040A;
inline constexpr UINT TB_SETSTATE = 0x0411;
inline constexpr UINT TB_GETSTATE = 0x0412;
inline constexpr UINT TB_ADDBITMAP = 0x0413;
inline constexpr UINT TB_ADDBUTTONS = 0x0414;
inline constexpr UINT TB_INSERTBUTTON = 0x0415;
inline constexpr UINT TB_DELETEBUTTON = 0x0416;
inline constexpr UINT TB_GETBUTTON = 0x0417;
inline constexpr UINT TB_BUTTONCOUNT = 0x0418;
inline constexpr UINT TB_COMMANDTOINDEX = 0x0419;

// TB_ADDBITMAP's lParam: the module and resource of the bitmap.
struct TBADDBITMAP {
    HINSTANCE hInst;
    UINT_PTR nID;
};

inline constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
    return static_cast<LPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}

// The LOWORD of lParam is the flag for TB_CHECKBUTTON, TB_ENABLEBUTTON,
// TB_PRESSBUTTON and the state for TB_SETSTATE. Unknown messages answer 0.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
