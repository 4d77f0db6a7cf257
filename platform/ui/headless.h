// A front end without a screen: a scripted user for tests.
//
// The script says what the person does: for each dialog expected to open, in order, the steps
// taken in it; the answer to each message box and Open dialog expected, in order; and the
// events on the main window (the first top-level window) that the message loop meets, one each
// time it waits for input. Every step meets the model as a person would (input.h): a click on
// a disabled button, a greyed menu item or a window under a modal dialog does nothing, and is
// listed in refusedActions().
//
// Whatever the script did not expect fails instead of hanging: an unexpected dialog is
// cancelled, an unexpected box gets its cancel answer, a step that finds no such control ends
// its dialog, a dialog still open after its steps is cancelled, and the loop ends when it waits
// with no events left. failureReport() lists these, and also the scripted things left unused.
// Texts in the script are UTF-8; the records keep the program's Shift-JIS bytes.
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/frontend.h"
#include "platform/ui/system.h"
#include "platform/ui/window.h"

namespace platform {

class HeadlessFrontEnd : public FrontEnd {
  public:
    HeadlessFrontEnd();
    ~HeadlessFrontEnd() override;

    enum class StepResult : std::uint8_t { Done, Refused, NoSuchControl };

    class DialogScript {
      public:
        DialogScript& type(int id, std::u8string_view text);
        DialogScript& click(int id);
        // Selects these items and only these, clicking as a person would for the list's kind.
        DialogScript& select(int id, std::initializer_list<int> items);
        DialogScript& clickItem(int id, int index, unsigned modifiers = ModNone);
        DialogScript& doubleClickItem(int id, int index);
        DialogScript& choose(int id, int index);  // an item of a drop-down list
        DialogScript& key(UINT virtualKey, unsigned modifiers = ModNone);
        DialogScript& close();  // the close box
        // Runs a check of the test on the open dialog.
        DialogScript& then(std::function<void(HWND dialog)> check);
        // Makes `change` (writes to the file the main window watches) and reports it as the
        // desktop's watcher would, while the dialog is open.
        DialogScript& fileChanged(std::function<void()> change = {});

      private:
        friend class HeadlessFrontEnd;
        struct Step {
            std::string description;
            std::function<StepResult(HWND dialog)> run;
        };
        DialogScript& add(std::string description, std::function<StepResult(HWND)> run);
        std::string name_;
        std::vector<Step> steps_;
    };

    class BoxAnswer {
      public:
        BoxAnswer& expectText(std::u8string_view text);
        BoxAnswer& expectCaption(std::u8string_view caption);
        BoxAnswer& expectIcon(UINT icon);        // MB_ICONQUESTION, ...
        BoxAnswer& expectButtons(UINT buttons);  // MB_OK, MB_YESNO, ...

      private:
        friend class HeadlessFrontEnd;
        int button_ = IDOK;
        std::string text_, caption_;
        bool checkText_ = false, checkCaption_ = false, checkIcon_ = false, checkButtons_ = false;
        UINT icon_ = 0, buttons_ = 0;
    };

    // The script.
    DialogScript& whenDialog(std::string_view templateName);
    BoxAnswer& answerMessageBox(int button);
    void answerFileChooser(std::u8string_view path);
    void cancelFileChooser();
    // Main-window events.
    HeadlessFrontEnd& chooseMenu(UINT id);
    HeadlessFrontEnd& clickButton(int id);
    HeadlessFrontEnd& pressKey(UINT virtualKey, unsigned modifiers = ModNone);
    HeadlessFrontEnd& clickAt(int x, int y, unsigned modifiers = ModNone);
    HeadlessFrontEnd& doubleClickAt(int x, int y, unsigned modifiers = ModNone);
    HeadlessFrontEnd& moveTo(int x, int y);
    HeadlessFrontEnd& resizeTo(int width, int height);
    HeadlessFrontEnd& minimise();
    HeadlessFrontEnd& restore();
    HeadlessFrontEnd& close();
    // Makes `change` (writes to the file the main window watches, SetFileWatch) and then
    // reports the change as the desktop's watcher does once the writes have settled.
    HeadlessFrontEnd& fileChanged(std::function<void()> change = {});
    // Waits until another process asks this one to come to the front.
    HeadlessFrontEnd& awaitOtherInstance(int timeoutMs = 30000);
    HeadlessFrontEnd& then(std::function<void()> check);

    // The records.
    struct MessageBoxRecord {
        HWND owner;
        std::string text, caption;
        UINT type;
        int answer;
    };
    struct HelpCall {
        std::string file;
        UINT command;
        std::string keyword;
    };
    struct FileRequest {
        HWND owner;
        std::string title, initialFile, defaultExtension;
        DWORD flags;
        DWORD filterIndex;
        std::vector<std::pair<std::string, std::string>> filters;
    };
    struct ScreenUpdate {
        HWND window;
        RECT rect;
    };
    const std::vector<std::string>& dialogsOpened() const { return dialogsOpened_; }
    const std::vector<MessageBoxRecord>& messageBoxes() const { return boxes_; }
    const std::vector<UINT>& beeps() const { return beeps_; }
    const std::vector<int>& cursors() const { return cursors_; }
    const std::vector<HelpCall>& helpCalls() const { return helpCalls_; }
    const std::vector<FileRequest>& fileRequests() const { return fileRequests_; }
    const std::vector<ScreenUpdate>& screenUpdates() const { return screenUpdates_; }
    const std::vector<HWND>& broughtToFront() const { return broughtToFront_; }
    // The files watched, in the order the watches were asked for (an empty path ends one).
    struct FileWatch {
        HWND window;
        std::string path;
    };
    const std::vector<FileWatch>& fileWatches() const { return fileWatches_; }
    // What was put on the clipboard last (Shift-JIS).
    const std::string& clipboardText() const { return clipboard_; }
    const std::vector<std::string>& refusedActions() const { return refused_; }
    // The colour last copied to a client pixel of the window, or 0xFFFFFFFF if none was.
    COLORREF screenPixel(HWND window, int x, int y) const;
    void clearScreenUpdates() { screenUpdates_.clear(); }

    // Failures of the script, each one line; empty when everything went as scripted.
    std::string failureReport() const;
    void clearFailures();

    // Conversions for scripts and checks.
    static std::string sjis(std::u8string_view utf8);
    static std::string utf8(std::string_view sjis);

    // FrontEnd.
    void windowDestroyed(HWND) override;
    void runModal(HWND dialog) override;
    int messageBox(HWND owner, std::string_view text, std::string_view caption, UINT type) override;
    void beep(UINT type) override { beeps_.push_back(type); }
    void cursorChanged(int cursorId) override { cursors_.push_back(cursorId); }
    bool chooseOpenFile(const OPENFILENAME& request, std::string& chosen) override;
    void help(HWND owner, std::string_view helpFile, UINT command,
              std::string_view keyword) override;
    void bringToFront(HWND window) override { broughtToFront_.push_back(window); }
    bool setClipboardText(std::string_view text) override {
        clipboard_ = std::string(text);
        return true;
    }
    void watchFile(HWND window, std::string_view path) override {
        fileWatches_.push_back(FileWatch{window, std::string(path)});
    }
    ScreenSink* screenFor(HWND window) override;
    bool waitForInput(std::span<const int> fds) override;

  private:
    class Screen;
    struct Event {
        std::string description;
        std::function<StepResult(std::span<const int> fds)> run;
    };
    HeadlessFrontEnd& addEvent(std::string description,
                               std::function<StepResult(std::span<const int>)> run);
    void fail(std::string message);
    void endUnexpected(HWND dialog);
    void noteRefused(const std::string& description) { refused_.push_back(description); }

    std::deque<DialogScript> dialogScripts_;
    std::deque<BoxAnswer> boxAnswers_;
    std::deque<std::pair<bool, std::string>> fileAnswers_;  // (picked, Shift-JIS path)
    std::deque<Event> events_;

    std::vector<std::string> dialogsOpened_;
    std::vector<MessageBoxRecord> boxes_;
    std::vector<UINT> beeps_;
    std::vector<int> cursors_;
    std::vector<HelpCall> helpCalls_;
    std::vector<FileRequest> fileRequests_;
    std::vector<ScreenUpdate> screenUpdates_;
    std::vector<HWND> broughtToFront_;
    std::vector<FileWatch> fileWatches_;
    std::string clipboard_;
    std::vector<std::string> refused_;
    std::vector<std::string> failures_;
    std::map<HWND, std::unique_ptr<Screen>> screens_;
};

}  // namespace platform
