#pragma once

#include <QString>

// How this platform opens an address outside the app: through the desktop's own services
// (Windows, macOS, the portal of a Flatpak or Snap sandbox), by running a program itself
// (xdg-open, or a browser the user named), or not at all. Asked before opening, so a machine
// without a browser gets a message in the app rather than a warning on standard error.
struct PlatformOpener {
    enum class Way { None, Desktop, XdgOpen, Browser };
    Way way = Way::None;
    QString program; // the program's path, for XdgOpen and Browser
};

// For a web address: xdg-open first, then the browsers Qt's own Unix services would try. For a
// local file or folder only the desktop or xdg-open, which know which program opens it.
PlatformOpener platformOpener(bool webAddress);

inline bool platformOpensWebAddresses() {
    return platformOpener(true).way != PlatformOpener::Way::None;
}
