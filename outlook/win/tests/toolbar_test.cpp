/*
 * Tests the toolbar calls: each test gets a fresh host window with a toolbar child, which the
 * fixture destroys afterwards. The tests cover image indices handed out by added bitmaps, adding,
 * inserting, reading, labelling and deleting buttons, and changes to the state bits. Most
 * operations are checked through both the helper functions and SendMessageA with TB_ messages, so
 * both routes must agree.
 */
#include <gtest/gtest.h>

#include "selvane/outlook/win.h"

namespace {

// Builds a plain button with the given image, command and state; every other field stays zero.
TBBUTTON button(int image, int command, BYTE state = TBSTATE_ENABLED) {
    TBBUTTON b{};
    b.iBitmap = image;
    b.idCommand = command;
    b.fsState = state;
    b.fsStyle = TBSTYLE_BUTTON;
    return b;
}

class WinToolbar : public ::testing::Test {
protected:
    // Members initialise in order, so the host window exists before the toolbar that needs it as
    // parent.
    HWND window = CreateHostWindow("Message", nullptr);
    HWND toolbar = CreateToolbarWindow(window);
    ~WinToolbar() override { DestroyWindow(window); }
};

TEST_F(WinToolbar, BitmapsGetConsecutiveImageIndices) {
    // Image indices are handed out in sequence. Three images get 0–2, the next bitmap starts at 3,
    // the message-added one gets 4, and the count becomes 5.
    EXPECT_EQ(ToolbarAddBitmap(toolbar, 3, 7), 0);
    EXPECT_EQ(ToolbarAddBitmap(toolbar, 1, 1045), 3);
    TBADDBITMAP bitmap{nullptr, 1048};
    EXPECT_EQ(SendMessageA(toolbar, TB_ADDBITMAP, 1, reinterpret_cast<LPARAM>(&bitmap)), 4);
    EXPECT_EQ(ToolbarImageCount(toolbar), 5);
    EXPECT_EQ(ToolbarImageResource(toolbar, 3), 1045u);
    EXPECT_EQ(ToolbarImageResource(toolbar, 4), 1048u);
    // Index 5 is past the last image, so its resource reads as 0.
    EXPECT_EQ(ToolbarImageResource(toolbar, 5), 0u);
    EXPECT_EQ(ToolbarAddBitmap(window, 1, 1), -1);  // not a toolbar
    // -1 for a window that is not a toolbar and for a bitmap of zero images.
    EXPECT_EQ(ToolbarAddBitmap(toolbar, 0, 1), -1);
}

TEST_F(WinToolbar, ButtonsByIndexAndCommand) {
    const TBBUTTON standard[] = {button(0, 10), button(1, 11), button(2, 12)};
    ASSERT_TRUE(ToolbarAddButtons(toolbar, 3, standard));
    const TBBUTTON inserted = button(5, 500);
    // Inserting at index 1 shifts commands 11 and 12 to indices 2 and 3.
    ASSERT_TRUE(SendMessageA(toolbar, TB_INSERTBUTTON, 1, reinterpret_cast<LPARAM>(&inserted)));
    EXPECT_EQ(SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0), 4);
    EXPECT_EQ(ToolbarCommandToIndex(toolbar, 500), 1);
    EXPECT_EQ(SendMessageA(toolbar, TB_COMMANDTOINDEX, 12, 0), 3);
    EXPECT_EQ(ToolbarCommandToIndex(toolbar, 99), -1);
    TBBUTTON read{};
    ASSERT_TRUE(ToolbarGetButton(toolbar, 1, &read));
    EXPECT_EQ(read.iBitmap, 5);
    // Only indices 0–3 exist.
    EXPECT_FALSE(ToolbarGetButton(toolbar, 4, &read));
    ASSERT_TRUE(ToolbarSetButtonText(toolbar, 1, "Encrypt"));
    char text[16];
    // The return value is the text length without the terminator.
    EXPECT_EQ(ToolbarGetButtonText(toolbar, 1, text, sizeof text), 7);
    EXPECT_STREQ(text, "Encrypt");
    // Deleting index 0, command 10, moves command 500 from index 1 to 0.
    ASSERT_TRUE(ToolbarDeleteButton(toolbar, 0));
    EXPECT_EQ(ToolbarCommandToIndex(toolbar, 500), 0);
    EXPECT_FALSE(ToolbarDeleteButton(toolbar, 7));
}

TEST_F(WinToolbar, StatesChangeOneBitAtATime) {
    const TBBUTTON b = button(0, 42, TBSTATE_ENABLED);
    ASSERT_TRUE(ToolbarAddButtons(toolbar, 1, &b));
    // Checking adds the checked bit and keeps the enabled bit.
    ASSERT_TRUE(ToolbarCheckButton(toolbar, 42, TRUE));
    EXPECT_EQ(ToolbarGetState(toolbar, 42), TBSTATE_ENABLED | TBSTATE_CHECKED);
    // Disabling clears only the enabled bit; the checked bit stays.
    ASSERT_TRUE(SendMessageA(toolbar, TB_ENABLEBUTTON, 42, MAKELPARAM(FALSE, 0)));
    EXPECT_EQ(ToolbarGetState(toolbar, 42), TBSTATE_CHECKED);
    EXPECT_EQ(SendMessageA(toolbar, TB_ISBUTTONCHECKED, 42, 0), 1);
    EXPECT_EQ(SendMessageA(toolbar, TB_ISBUTTONENABLED, 42, 0), 0);
    ASSERT_TRUE(SendMessageA(toolbar, TB_PRESSBUTTON, 42, MAKELPARAM(TRUE, 0)));
    EXPECT_EQ(SendMessageA(toolbar, TB_GETSTATE, 42, 0), TBSTATE_CHECKED | TBSTATE_PRESSED);
    // TB_SETSTATE replaces the whole state, so the checked and pressed bits go.
    ASSERT_TRUE(SendMessageA(toolbar, TB_SETSTATE, 42, MAKELPARAM(TBSTATE_ENABLED, 0)));
    EXPECT_EQ(ToolbarGetState(toolbar, 42), TBSTATE_ENABLED);
    // An unknown command reads -1 and cannot be checked.
    EXPECT_EQ(ToolbarGetState(toolbar, 43), -1);
    EXPECT_FALSE(ToolbarCheckButton(toolbar, 43, TRUE));
    // A message the toolbar does not handle returns 0.
    EXPECT_EQ(SendMessageA(toolbar, 0x9999, 0, 0), 0);
}

}  // namespace
