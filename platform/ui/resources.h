// Resources as data: dialog templates, menus and accelerator tables, written by the application
// as constant tables and looked up by name from a registry that the application fills at start.
//
// Texts are written in UTF-8 and converted to Shift-JIS once, when a resource is registered.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace platform {

// What a dialog control is; the kind gives its class and base style, the flags add to them.
enum class ControlKind : std::uint8_t {
    Static,      // text; SS_LEFT, SS_CENTER or SS_RIGHT, SS_NOPREFIX
    Icon,        // the text names an icon resource
    BlackFrame,  // a frame line
    GroupBox,    // a labelled frame
    Edit,        // ES_RIGHT, ES_AUTOHSCROLL
    PushButton,
    DefPushButton,    // the button that Enter presses
    AutoRadioButton,  // WS_GROUP on the first button of a group
    AutoCheckBox,
    ListBox,   // LBS_SORT, LBS_NOTIFY, LBS_MULTIPLESEL or LBS_EXTENDEDSEL, LBS_DISABLENOSCROLL
    ComboBox,  // a drop-down list
};

// Position and size in dialog units: a quarter of the average character width and an eighth of
// the character height (GetDialogBaseUnits).
struct DialogControl {
    int id;  // -1 for controls that nobody addresses
    ControlKind kind;
    std::u8string_view text;  // '&' marks the mnemonic, "&&" is a literal '&'
    DWORD flags;
    int x, y, cx, cy;
};

struct DialogTemplate {
    std::string_view name;
    std::u8string_view caption;
    std::u8string_view fontName;
    int pointSize;
    int x, y, cx, cy;  // relative to the owner's client area
    std::span<const DialogControl> controls;
};

// A menu is a flat table: each Popup entry opens a popup on the menu bar, and the Items and
// Separators after it belong to it.
enum class MenuEntryKind : std::uint8_t { Popup, Item, Separator };

struct MenuEntry {
    MenuEntryKind kind;
    UINT id;                      // items only
    std::u8string_view text;      // '&' marks the mnemonic
    std::u8string_view shortcut;  // shown after a tab, e.g. u8"Ctrl+S"
    UINT flags = 0;               // initial MF_GRAYED, MF_DISABLED, MF_CHECKED
};

// A key with FCONTROL / FSHIFT / FALT (and FVIRTKEY) giving a command.
struct AcceleratorEntry {
    BYTE flags;
    UINT key;  // virtual key
    UINT command;
};

// Registration copies the table and replaces a resource of the same name.
void registerDialogTemplate(const DialogTemplate& dialog);
void registerMenu(std::string_view name, std::span<const MenuEntry> entries);
void registerAccelerators(std::string_view name, std::span<const AcceleratorEntry> entries);
void registerIcon(std::string_view name);

// Registered resources in their converted form, as the windowing layer uses them.
struct ControlResource {
    int id;
    ControlKind kind;
    std::string text;  // Shift-JIS
    DWORD flags;
    int x, y, cx, cy;
};
struct DialogResource {
    std::string name;
    std::string caption;
    std::string fontName;
    int pointSize;
    int x, y, cx, cy;
    std::vector<ControlResource> controls;
};
struct MenuEntryResource {
    MenuEntryKind kind;
    UINT id;
    std::string text;
    std::string shortcut;
    UINT flags;
};

const DialogResource* findDialogResource(std::string_view name);
const std::vector<MenuEntryResource>* findMenuResource(std::string_view name);
const std::vector<AcceleratorEntry>* findAcceleratorResource(std::string_view name);
bool iconResourceExists(std::string_view name);

// Forgets every registered resource (tests).
void clearResources();

}  // namespace platform
