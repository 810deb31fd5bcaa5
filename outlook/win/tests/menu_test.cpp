/*
 * Tests the menu and window calls from the win header against the behaviour the add-in relies on.
 * Each menu test builds its own MenuBar, so no state carries from one test to the next. The tests
 * check lookup by position and by command, insertion, copying text into short buffers, the check
 * and enable bits, and the difference between removing and deleting a popup. The window test
 * checks captions, parents, toolbar detection and destruction.
 */
#include <gtest/gtest.h>

#include <string>

#include "selvane/outlook/win.h"

namespace {

// Returns the text of the item at a position. The zeroed buffer gives an empty string when nothing
// is copied, and any text longer than 63 characters is cut.
std::string textAt(HMENU menu, UINT position) {
    char buffer[64] = {};
    GetMenuStringA(menu, position, buffer, sizeof buffer, MF_BYPOSITION);
    return buffer;
}

// A menu bar "File | Tools | Help" with a few commands in each popup.
struct MenuBar {
    // Handles are created in declaration order: the bar first, then the three popups it will hold.
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    HMENU tools = CreatePopupMenu();
    HMENU help = CreatePopupMenu();
    // Each popup is filled before it is attached. Help ends up as Contents at 0, a separator at 1
    // and About at 2, and the positions asserted below depend on that layout.
    MenuBar() {
        AppendMenuA(file, MF_STRING, 33, "E&xit");
        AppendMenuA(tools, MF_STRING, 120, "&Options");
        AppendMenuA(help, MF_STRING, 161, "&Contents");
        AppendMenuA(help, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(help, MF_STRING, 162, "&About");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(tools), "&Tools");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), "&Help");
    }
    // As in Win32, destroying the bar also destroys the popups still attached to it, so only the
    // bar is destroyed here.
    ~MenuBar() { DestroyMenu(bar); }
};

TEST(WinMenu, ItemsByPositionAndCommand) {
    MenuBar m;
    ASSERT_EQ(GetMenuItemCount(m.bar), 3);
    // A popup item has no command of its own, so its ID reads as -1.
    EXPECT_EQ(GetMenuItemID(m.bar, 1), static_cast<UINT>(-1));  // a popup
    EXPECT_EQ(GetSubMenu(m.bar, 2), m.help);
    EXPECT_EQ(GetMenuItemID(m.help, 1), 0u);                     // separator
    EXPECT_EQ(GetMenuItemID(m.help, 2), 162u);
    // Help has three items, so position 3 is one past the end.
    EXPECT_EQ(GetMenuItemID(m.help, 3), static_cast<UINT>(-1));  // past the end
    EXPECT_EQ(textAt(m.bar, 2), "&Help");

    // Inserting by position before an item, and past the end (appends).
    HMENU mine = CreatePopupMenu();
    // Inserting at position 1 shifts Tools to 2 and Help to 3.
    ASSERT_TRUE(InsertMenuA(m.bar, 1, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(mine), "S&elvane"));
    // Position 99 is past the end, so the item is appended after About, at index 3.
    ASSERT_TRUE(InsertMenuA(m.help, 99, MF_BYPOSITION | MF_STRING, 1001, "Last"));
    EXPECT_EQ(textAt(m.bar, 1), "S&elvane");
    EXPECT_EQ(textAt(m.bar, 2), "&Tools");
    EXPECT_EQ(GetMenuItemID(m.help, 3), 1001u);

    // By command: the holder is found among the popups, insertion goes before it.
    HMENU holder = nullptr;
    int position = -1;
    // Command 162 is not on the bar itself; it is found as About at position 2 inside the help
    // popup.
    ASSERT_TRUE(FindMenuCommand(m.bar, 162, &holder, &position));
    EXPECT_EQ(holder, m.help);
    EXPECT_EQ(position, 2);
    // By command on the bar, the new item goes into the help popup in front of About, so it takes
    // position 2 and About moves to 3.
    ASSERT_TRUE(InsertMenuA(m.bar, 162, MF_BYCOMMAND, 1002, "Before about"));
    EXPECT_EQ(GetMenuItemID(m.help, 2), 1002u);
    EXPECT_FALSE(FindMenuCommand(m.bar, 4242, &holder, &position));
    EXPECT_FALSE(InsertMenuA(m.bar, 4242, MF_BYCOMMAND, 1, "x"));

    // A text longer than the buffer is cut and terminated; a null buffer gives the length.
    char small[4];
    // "S&elvane" has 8 characters. A 4-byte buffer takes 3 of them and the terminator, so the call
    // returns 3, and with a null buffer it reports the full 8.
    EXPECT_EQ(GetMenuStringA(m.bar, 1, small, sizeof small, MF_BYPOSITION), 3);
    EXPECT_STREQ(small, "S&e");
    EXPECT_EQ(GetMenuStringA(m.bar, 1, nullptr, 0, MF_BYPOSITION), 8);
    // The bar has only four items, so position 7 copies nothing and returns 0.
    EXPECT_EQ(GetMenuStringA(m.bar, 7, small, sizeof small, MF_BYPOSITION), 0);
}

TEST(WinMenu, CheckAndEnableReportPreviousState) {
    MenuBar m;
    // Each call returns the item's previous check state. Command 120 is found inside the tools
    // popup although the bar is passed.
    EXPECT_EQ(CheckMenuItem(m.bar, 120, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(m.bar, 120, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(EnableMenuItem(m.tools, 0, MF_BYPOSITION | MF_GRAYED), static_cast<BOOL>(MF_ENABLED));
    // The uncheck above left only the gray bit set.
    EXPECT_EQ(GetMenuState(m.bar, 120, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(m.bar, 120, MF_BYCOMMAND | MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
    EXPECT_EQ(GetMenuState(m.bar, 120, MF_BYCOMMAND), 0u);
    // Checking leaves the enable bits alone and the other way round.
    CheckMenuItem(m.bar, 161, MF_BYCOMMAND | MF_CHECKED);
    EnableMenuItem(m.bar, 161, MF_BYCOMMAND | MF_GRAYED);
    EXPECT_EQ(GetMenuState(m.bar, 161, MF_BYCOMMAND), MF_CHECKED | MF_GRAYED);
    // An unknown command gives -1 from both calls, cast to each function's return type.
    EXPECT_EQ(CheckMenuItem(m.bar, 999, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(-1));
    EXPECT_EQ(EnableMenuItem(m.bar, 999, MF_BYCOMMAND | MF_GRAYED), -1);
    EXPECT_EQ(GetMenuState(m.help, 1, MF_BYPOSITION), MF_SEPARATOR);
}

TEST(WinMenu, RemoveKeepsPopupDeleteDestroysIt) {
    MenuBar m;
    // Removing detaches the File popup without destroying it, so the test must destroy it itself
    // two lines below.
    ASSERT_TRUE(RemoveMenu(m.bar, 0, MF_BYPOSITION));
    EXPECT_EQ(GetMenuItemCount(m.bar), 2);
    EXPECT_EQ(GetMenuItemCount(m.file), 1);  // still alive: the caller owns it again
    DestroyMenu(m.file);
    ASSERT_TRUE(DeleteMenu(m.bar, 161, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(m.help), 2);
    // After File was removed, position 0 is Tools, and deleting it destroys that popup. Only Help
    // stays on the bar.
    ASSERT_TRUE(DeleteMenu(m.bar, 0, MF_BYPOSITION));  // destroys the tools popup
    EXPECT_EQ(GetMenuItemCount(m.bar), 1);
    EXPECT_FALSE(RemoveMenu(m.bar, 5, MF_BYPOSITION));
    EXPECT_FALSE(AppendMenuA(nullptr, MF_STRING, 1, "x"));
    // A popup item with a null handle is refused.
    EXPECT_FALSE(AppendMenuA(m.bar, MF_POPUP, 0, "no popup"));
    EXPECT_EQ(GetMenuItemCount(nullptr), -1);
}

TEST(WinWindow, CaptionParentMenuAndChildren) {
    HWND main = CreateHostWindow("Inbox - Outlook", nullptr);
    HWND toolbar = CreateToolbarWindow(main);
    HWND child = CreateHostWindow("child", main);
    SetMenu(main, CreateMenu());
    EXPECT_EQ(GetParent(toolbar), main);
    EXPECT_EQ(GetParent(main), nullptr);
    EXPECT_TRUE(IsToolbar(toolbar));
    EXPECT_FALSE(IsToolbar(child));
    char caption[6];
    // A 6-byte buffer holds five characters and the terminator, so only the first word of the
    // caption comes back and the call returns 5.
    EXPECT_EQ(GetWindowTextA(main, caption, sizeof caption), 5);
    EXPECT_STREQ(caption, "Inbox");
    SetWindowTextA(main, "Message");
    // With a null buffer the call returns the length of "Message", 7.
    EXPECT_EQ(GetWindowTextA(main, nullptr, 0), 7);
    EXPECT_NE(GetMenu(main), nullptr);
    ASSERT_TRUE(DestroyWindow(child));  // leaves the parent whole
    EXPECT_EQ(GetParent(toolbar), main);
    // The toolbar and the menu are not destroyed separately; this test expects the main window to
    // take them along.
    EXPECT_TRUE(DestroyWindow(main));   // toolbar and menu go with it
    EXPECT_FALSE(DestroyWindow(nullptr));
}

}  // namespace
