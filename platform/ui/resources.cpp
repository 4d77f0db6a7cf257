/*
 * Holds the application's dialogs, menus, accelerator tables and icon names in one process-wide
 * registry, keyed by name. The register functions build a complete copy, with texts converted to
 * Shift-JIS, before they store it; the find functions return pointers into the registry, or null
 * for an unknown name. Registering the same name again changes what such a pointer shows, and
 * clearResources ends its validity.
 */
#include "platform/ui/resources.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/sjis.h"

namespace platform {
namespace {

// std::less<> lets the lookups compare a string_view with the keys directly, without building a
// std::string.
struct Registry {
    std::map<std::string, DialogResource, std::less<>> dialogs;
    std::map<std::string, std::vector<MenuEntryResource>, std::less<>> menus;
    std::map<std::string, std::vector<AcceleratorEntry>, std::less<>> accelerators;
    std::map<std::string, bool, std::less<>> icons;
};

// Built on first use, so a registration made during static initialisation already finds it.
Registry& registry() {
    static Registry r;
    return r;
}

// A resource text that cannot be converted is a mistake in the program's own tables.
std::string toSjis(std::u8string_view utf8) {
    std::string out;
    // char may alias char8_t, so the bytes are read in place through the cast.
    if (!utf8ToSjis(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()),
                    out)) {
        std::fprintf(stderr, "resource text has no Shift-JIS form\n");
        std::abort();
    }
    return out;
}

}  // namespace

void registerDialogTemplate(const DialogTemplate& dialog) {
    DialogResource res{std::string(dialog.name),
                       toSjis(dialog.caption),
                       toSjis(dialog.fontName),
                       dialog.pointSize,
                       dialog.x,
                       dialog.y,
                       dialog.cx,
                       dialog.cy,
                       {}};
    for (const DialogControl& c : dialog.controls) {
        res.controls.push_back(
            ControlResource{c.id, c.kind, toSjis(c.text), c.flags, c.x, c.y, c.cx, c.cy});
    }
    registry().dialogs.insert_or_assign(std::string(dialog.name), std::move(res));
}

void registerMenu(std::string_view name, std::span<const MenuEntry> entries) {
    std::vector<MenuEntryResource> menu;
    for (const MenuEntry& e : entries) {
        menu.push_back(
            MenuEntryResource{e.kind, e.id, toSjis(e.text), toSjis(e.shortcut), e.flags});
    }
    registry().menus.insert_or_assign(std::string(name), std::move(menu));
}

// These entries hold no text, so they are copied without conversion.
void registerAccelerators(std::string_view name, std::span<const AcceleratorEntry> entries) {
    registry().accelerators.insert_or_assign(
        std::string(name), std::vector<AcceleratorEntry>(entries.begin(), entries.end()));
}

// Only the presence of the key counts; the stored value is not read.
void registerIcon(std::string_view name) {
    registry().icons.insert_or_assign(std::string(name), true);
}

// A std::map node stays in place when others are added, so the pointer survives the registration
// of other names.
const DialogResource* findDialogResource(std::string_view name) {
    auto it = registry().dialogs.find(name);
    return it == registry().dialogs.end() ? nullptr : &it->second;
}

const std::vector<MenuEntryResource>* findMenuResource(std::string_view name) {
    auto it = registry().menus.find(name);
    return it == registry().menus.end() ? nullptr : &it->second;
}

const std::vector<AcceleratorEntry>* findAcceleratorResource(std::string_view name) {
    auto it = registry().accelerators.find(name);
    return it == registry().accelerators.end() ? nullptr : &it->second;
}

bool iconResourceExists(std::string_view name) {
    return registry().icons.contains(name);
}

void clearResources() {
    registry() = Registry{};
}

}  // namespace platform
