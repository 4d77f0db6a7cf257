// The desktop front end: the windowing model shown as Qt Widgets.
//
// The model stays the one truth about every window, control and menu; this front end mirrors
// it into real widgets (main windows with a menu bar and a client area, dialogs with their
// controls, message boxes, the Open dialog, the help window) and hands what the person does
// back to the model through input.h. A widget never changes state on its own: a click on a
// check box asks the model, and the box then shows what the model holds.
//
// The client area of an application window shows the pixels that reached its screen contexts
// (block copies of the off-screen bitmap), kept at the model's size and scaled by the screen's
// whole device-pixel factor without smoothing.
//
// Needs a QApplication before construction. Only this library includes Qt.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/frontend.h"

class QIcon;
class QImage;
class QString;
class QWidget;

namespace platform::qt {

class QtFrontEnd final : public FrontEnd {
  public:
    // Before the QApplication is made: where XDG_RUNTIME_DIR is not set (root outside a login
    // session), it names the private folder that the instance channel falls back on, so that
    // Qt neither warns about it on every start nor makes a folder of its own.
    static void useAPrivateRuntimeFolder();

    QtFrontEnd();
    ~QtFrontEnd() override;
    QtFrontEnd(const QtFrontEnd&) = delete;
    QtFrontEnd& operator=(const QtFrontEnd&) = delete;

    // The image shown for an icon resource (window icons and SS_ICON statics), or the way to
    // read it. Read so, it is read once the main window has first painted its picture, or
    // before when a dialog, a message box, the Open dialog or the help window shows it first;
    // a run that only saves the window's picture ends before that.
    void setIcon(std::string_view name, const QIcon& icon);
    void setIcon(std::string_view name, std::function<QIcon()> load);
    // The folder of the help pages (index.html, keywords.tsv, ...). Unset, help is looked up
    // from the help file path that the program passes to WinHelp (see helpFolderFor).
    void setHelpFolder(const std::filesystem::path& folder);
    // Once the main loop first waits with everything painted: save a grab of the main window
    // (menu bar and client area) as PNG to `file`, then close the main window as its close box
    // would. screenshotWritten() tells afterwards whether the file was written.
    void requestScreenshot(const std::filesystem::path& file);
    bool screenshotWritten() const;

    // For tests and screenshots: the widget that shows a window or control, or null.
    QWidget* widgetFor(HWND hwnd) const;
    // The pixels of an application window's client area, at the model's size.
    QImage clientImage(HWND hwnd) const;
    // The help window, once it was opened.
    QWidget* helpWindow() const;

    // Shift-JIS bytes of the model to and from what Qt shows.
    static QString fromSjis(std::string_view sjis);
    static bool toSjis(const QString& text, std::string& sjis);

    // Where the pages of a help file path lie: $NUVO_HELP_DIR if set; else share/nuvo/help in
    // the folder of the help file (the build tree); else share/nuvo/help under the folder
    // above it (an installed program); empty when none of them holds index.html.
    static std::filesystem::path helpFolderFor(std::string_view helpFileSjis);

    // FrontEnd.
    void windowCreated(HWND) override;
    void windowChanged(HWND, WindowChange) override;
    void windowDestroyed(HWND) override;
    void menuChanged(HWND) override;
    void runModal(HWND dialog) override;
    void modalEnded(HWND dialog) override;
    int messageBox(HWND owner, std::string_view text, std::string_view caption,
                   UINT type) override;
    void beep(UINT type) override;
    void cursorChanged(int cursorId) override;
    bool chooseOpenFile(const OPENFILENAME& request, std::string& chosen) override;
    void help(HWND owner, std::string_view helpFile, UINT command,
              std::string_view keyword) override;
    void bringToFront(HWND) override;
    void watchFile(HWND, std::string_view path) override;
    bool setClipboardText(std::string_view text) override;
    ScreenSink* screenFor(HWND) override;
    LONG dialogBaseUnits(std::string_view fontName, int pointSize) override;
    void messagePosted() override;
    bool waitForInput(std::span<const int> fds) override;

    struct Impl;

  private:
    std::unique_ptr<Impl> d_;
};

}  // namespace platform::qt
