// What the opaque menu and window handles point at.
#pragma once

#include <string>
#include <vector>

#include "selvane/outlook/win.h"

struct MenuItem {
    UINT flags = 0;  // MF_CHECKED, MF_GRAYED, MF_DISABLED, MF_SEPARATOR, MF_POPUP
    UINT id = 0;
    std::string text;
    HMENU popup = nullptr;  // owned when MF_POPUP
};

struct HMENU__ {
    std::vector<MenuItem> items;
};

struct ToolbarButton {
    TBBUTTON button{};
    std::string text;
};

struct HWND__ {
    std::string caption;
    HWND parent = nullptr;
    std::vector<HWND> children;  // owned
    HMENU menu = nullptr;        // owned
    bool isToolbar = false;
    std::vector<UINT> images;    // resource id per image
    std::vector<ToolbarButton> buttons;
};
