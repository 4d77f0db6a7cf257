/*
 * Plays a queued script against the window model and records what the program did. Script calls
 * only store closures and answers in deques; later runModal, messageBox, chooseOpenFile and
 * waitForInput take entries from the front, so the order of the script has to match the order in
 * which the program asks. Closures act through the input functions and report a StepResult, where
 * Refused goes to a list of its own and NoSuchControl becomes a failure. Failures collect as text
 * until failureReport joins them with whatever is still queued.
 */
#include "platform/ui/headless.h"

#include <poll.h>

#include <algorithm>
#include <chrono>

#include "platform/sjis.h"
#include "platform/ui/dialog.h"
#include "platform/ui/input.h"
#include "platform/ui/menu.h"
#include "platform/ui/frontend_model.h"

namespace platform {

using Result = HeadlessFrontEnd::StepResult;

namespace {

// Maps the model's yes or no to a step result; a missing control is told apart earlier, by the
// caller's handle lookup.
Result outcome(bool taken) {
    return taken ? Result::Done : Result::Refused;
}

// A record that is gone counts as ended, so callers can ask after a step has destroyed the dialog.
bool dialogEnded(HWND dialog) {
    const WindowObject* w = model::window(dialog);
    return !w || w->ended;
}

std::string idText(int id) {
    return std::to_string(id);
}

}  // namespace

// Pixel memory standing in for a window's client area, so that tests can read back what was drawn.
// It holds a reference to the front end, which owns it through screens_ and so outlives it.
class HeadlessFrontEnd::Screen final : public ScreenSink {
  public:
    Screen(HeadlessFrontEnd& owner, HWND window) : owner_(owner), window_(window) {
        RECT client{};
        GetClientRect(window, &client);
        width_ = client.right;
        height_ = client.bottom;
        // The size is taken once, here. The fill value marks a pixel as not yet drawn: RGB leaves
        // the top byte 0, so no copied colour can equal 0xFFFFFFFF.
        pixels_.assign(static_cast<std::size_t>(width_ * height_), 0xFFFFFFFF);
    }

    void copyToScreen(int x, int y, int width, int height, const std::uint8_t* rgb,
                      std::size_t stride) override {
        // The update is recorded as requested, before clipping. In a window 100 wide, a copy at x
        // 98 with width 4 is listed as 98 to 102, while only columns 98 and 99 are stored.
        owner_.screenUpdates_.push_back(ScreenUpdate{window_, RECT{x, y, x + width, y + height}});
        for (int row = 0; row < height; ++row) {
            for (int col = 0; col < width; ++col) {
                int px = x + col, py = y + row;
                if (px < 0 || py < 0 || px >= width_ || py >= height_) continue;
                // Source rows are stride bytes apart and pixels are 3 bytes, red first: with
                // stride 300, row 2, column 5 starts at byte 615.
                const std::uint8_t* p = rgb + static_cast<std::size_t>(row) * stride +
                                        static_cast<std::size_t>(col) * 3;
                pixels_[static_cast<std::size_t>(py * width_ + px)] = RGB(p[0], p[1], p[2]);
            }
        }
    }

    COLORREF pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0xFFFFFFFF;
        return pixels_[static_cast<std::size_t>(y * width_ + x)];
    }

  private:
    HeadlessFrontEnd& owner_;
    HWND window_;
    int width_ = 0, height_ = 0;
    std::vector<COLORREF> pixels_;
};

HeadlessFrontEnd::HeadlessFrontEnd() = default;
HeadlessFrontEnd::~HeadlessFrontEnd() = default;

std::string HeadlessFrontEnd::sjis(std::u8string_view text) {
    std::string out;
    if (!utf8ToSjis(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()),
                    out)) {
        // Text that cannot be converted becomes "?" as a whole, dropping whatever was already put
        // into out.
        return "?";
    }
    return out;
}

std::string HeadlessFrontEnd::utf8(std::string_view text) {
    std::string out;
    // Bytes that do not convert are passed through unchanged, so a failure message still shows
    // something of the program's text.
    return sjisToUtf8(text, out) ? out : std::string(text);
}

// Dialog scripts.

HeadlessFrontEnd::DialogScript& HeadlessFrontEnd::DialogScript::add(
    std::string description, std::function<StepResult(HWND)> run) {
    // Nothing runs yet: runModal calls the closure with the handle of the open dialog. Controls
    // are therefore looked up inside the closures, as they do not exist while the script is being
    // written.
    steps_.push_back(Step{std::move(description), std::move(run)});
    return *this;
}

HeadlessFrontEnd::DialogScript& HeadlessFrontEnd::DialogScript::type(int id,
                                                                     std::u8string_view text) {
    // Converted now and captured as a string, because the caller's view may be gone by the time
    // the step runs.
    std::string bytes = sjis(text);
    return add("type into " + idText(id), [id, bytes](HWND d) {
        HWND item = GetDlgItem(d, id);
        return item ? outcome(input::typeText(item, bytes)) : Result::NoSuchControl;
    });
}

HeadlessFrontEnd::DialogScript& HeadlessFrontEnd::DialogScript::click(int id) {
    return add("click " + idText(id), [id](HWND d) {
        HWND item = GetDlgItem(d, id);
        return item ? outcome(input::click(item)) : Result::NoSuchControl;
    });
}

HeadlessFrontEnd::DialogScript& HeadlessFrontEnd::DialogScript::select(
    int id, std::initializer_list<int> items) {
    std::vector<int> wanted(items);
    return add("select items of " + idText(id), [id, wanted](HWND d) {
        HWND list = GetDlgItem(d, id);
        if (!list) return Result::NoSuchControl;
        DWORD style = static_cast<DWORD>(GetWindowStyle(list));
        // Membership test for the multiple-selection branch, where the items are visited in list
        // order rather than in the order of the script.
        auto want = [&](int i) {
            return std::find(wanted.begin(), wanted.end(), i) != wanted.end();
        };
        int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
        bool taken = true;
        if (style & LBS_EXTENDEDSEL) {
            bool first = true;
            for (int i : wanted) {
                // A plain click on the first item drops the old selection, and Ctrl-clicks add the
                // others: {2, 5} becomes a click on 2 and a Ctrl-click on 5. The click stands left
                // of && so that it still happens after an earlier one was refused.
                taken = input::clickListItem(list, i, first ? ModNone : ModControl) && taken;
                first = false;
            }
            // With no items wanted there is no plain click to clear the list, so the selected
            // items are toggled off one by one with Ctrl.
            for (int i = 0; wanted.empty() && i < count; ++i) {
                if (SendMessage(list, LB_GETSEL, WPARAM(i), 0) > 0) {
                    taken = input::clickListItem(list, i, ModControl) && taken;
                }
            }
        } else if (style & LBS_MULTIPLESEL) {
            for (int i = 0; i < count; ++i) {
                // A click toggles an item in this kind of list, so only items in the wrong state
                // are clicked: with 1 and 2 selected and {2, 3} wanted, the clicks go to 1 and 3.
                // Comparing with > 0 makes LB_ERR, which is negative, count as not selected.
                if ((SendMessage(list, LB_GETSEL, WPARAM(i), 0) > 0) != want(i)) {
                    taken = input::clickListItem(list, i) && taken;
                }
            }
        } else if (!wanted.empty()) {
            // A single-selection list holds one item, so just the last one wanted is clicked.
            taken = input::clickListItem(list, wanted.back());
        }
        return outcome(taken);
    });
}

HeadlessFrontEnd::DialogScript& HeadlessFrontEnd::DialogScript::clickItem(int id, int index,
                                                                          unsigned modifiers) {
    return add("click item " + idText(index) + " of " + idText(id), [=](HWND d) {
        HWND list = GetDlgItem(d, id);
        return list ? outcome(input::clickListItem(list, index, modifiers)) : Result::NoSuchControl;
    });
}

HeadlessFrontEnd::DialogScript& HeadlessFrontEnd::DialogScript::doubleClickItem(int id, int index) {
    return add("double-click item " + idText(index) + " of " + idText(id), [=](HWND d) {
        HWND list = GetDlgItem(d, id);
        return list ? outcome(input::doubleClickListItem(list, index)) : Result::NoSuchControl;
    });
}

HeadlessFrontEnd::DialogScript& HeadlessFrontEnd::DialogScript::choose(int id, int index) {
    return add("choose item " + idText(index) + " of " + idText(id), [=](HWND d) {
        HWND combo = GetDlgItem(d, id);
        return combo ? outcome(input::chooseComboItem(combo, index)) : Result::NoSuchControl;
    });
}

HeadlessFrontEnd::DialogScript& HeadlessFrontEnd::DialogScript::key(UINT virtualKey,
                                                                    unsigned modifiers) {
    // The dialog handle is ignored because pressKey takes no window; the model decides where the
    // key goes.
    return add("key " + idText(int(virtualKey)),
               [=](HWND) { return outcome(input::pressKey(virtualKey, modifiers)); });
}

HeadlessFrontEnd::DialogScript& HeadlessFrontEnd::DialogScript::close() {
    return add("close box", [](HWND d) { return outcome(input::close(d)); });
}

HeadlessFrontEnd::DialogScript& HeadlessFrontEnd::DialogScript::then(
    std::function<void(HWND)> check) {
    return add("check", [check = std::move(check)](HWND d) {
        check(d);
        // Done whatever the check found: a check has to report its own failures.
        return Result::Done;
    });
}

HeadlessFrontEnd::DialogScript& HeadlessFrontEnd::DialogScript::fileChanged(
    std::function<void()> change) {
    return add("file changed", [change = std::move(change)](HWND) {
        if (change) change();
        // The change is reported for the main window, not for the dialog the step belongs to.
        // runModal pumps posted messages right after the step, so the program can react while the
        // dialog is still open. Refused means that no watch with a message was set.
        return input::fileChanged(model::mainWindow()) ? Result::Done : Result::Refused;
    });
}

HeadlessFrontEnd::DialogScript& HeadlessFrontEnd::whenDialog(std::string_view templateName) {
    dialogScripts_.emplace_back();
    dialogScripts_.back().name_ = std::string(templateName);
    // Adding to the end of a deque leaves references to its elements valid, so several scripts can
    // be built side by side. The reference is dead once runModal has taken the script off the
    // queue.
    return dialogScripts_.back();
}

// Message boxes and the Open dialog.

HeadlessFrontEnd::BoxAnswer& HeadlessFrontEnd::BoxAnswer::expectText(std::u8string_view text) {
    text_ = sjis(text);
    // The flag decides whether the text is compared, so expecting an empty text is a real check
    // and differs from expecting nothing.
    checkText_ = true;
    return *this;
}

HeadlessFrontEnd::BoxAnswer& HeadlessFrontEnd::BoxAnswer::expectCaption(
    std::u8string_view caption) {
    caption_ = sjis(caption);
    checkCaption_ = true;
    return *this;
}

HeadlessFrontEnd::BoxAnswer& HeadlessFrontEnd::BoxAnswer::expectIcon(UINT icon) {
    icon_ = icon;
    checkIcon_ = true;
    return *this;
}

HeadlessFrontEnd::BoxAnswer& HeadlessFrontEnd::BoxAnswer::expectButtons(UINT buttons) {
    buttons_ = buttons;
    checkButtons_ = true;
    return *this;
}

HeadlessFrontEnd::BoxAnswer& HeadlessFrontEnd::answerMessageBox(int button) {
    boxAnswers_.emplace_back();
    boxAnswers_.back().button_ = button;
    // Valid for further expect calls until messageBox removes this answer from the queue.
    return boxAnswers_.back();
}

void HeadlessFrontEnd::answerFileChooser(std::u8string_view path) {
    fileAnswers_.emplace_back(true, sjis(path));
}

void HeadlessFrontEnd::cancelFileChooser() {
    fileAnswers_.emplace_back(false, std::string());
}

// Main-window events.

HeadlessFrontEnd& HeadlessFrontEnd::addEvent(std::string description,
                                             std::function<StepResult(std::span<const int>)> run) {
    // Stored for waitForInput, which passes the descriptors it was given to the closure;
    // awaitOtherInstance is the event that uses them.
    events_.push_back(Event{std::move(description), std::move(run)});
    return *this;
}

HeadlessFrontEnd& HeadlessFrontEnd::chooseMenu(UINT id) {
    return addEvent("menu " + idText(int(id)), [id](std::span<const int>) {
        HWND w = model::mainWindow();
        // An ID that is not in the menu is a script failure, whereas an item that exists but
        // cannot be chosen is left to chooseMenuItem and ends up as Refused.
        if (!w || GetMenuState(GetMenu(w), id, MF_BYCOMMAND) == UINT(-1)) {
            return Result::NoSuchControl;
        }
        return outcome(input::chooseMenuItem(w, id));
    });
}

HeadlessFrontEnd& HeadlessFrontEnd::clickButton(int id) {
    return addEvent("button " + idText(id), [id](std::span<const int>) {
        HWND button = GetDlgItem(model::mainWindow(), id);
        return button ? outcome(input::click(button)) : Result::NoSuchControl;
    });
}

HeadlessFrontEnd& HeadlessFrontEnd::pressKey(UINT virtualKey, unsigned modifiers) {
    return addEvent("key " + idText(int(virtualKey)), [=](std::span<const int>) {
        return outcome(input::pressKey(virtualKey, modifiers));
    });
}

namespace {

// Wraps an action on the main window as an event. The window is looked up when the event runs, so
// events can be scripted before the program has created it, and a missing window gives
// NoSuchControl without calling the action.
template <typename Action>
std::function<Result(std::span<const int>)> onMain(Action action) {
    return [action](std::span<const int>) {
        HWND w = model::mainWindow();
        return w ? outcome(action(w)) : Result::NoSuchControl;
    };
}

}  // namespace

HeadlessFrontEnd& HeadlessFrontEnd::clickAt(int x, int y, unsigned modifiers) {
    return addEvent("click at " + idText(x) + "," + idText(y), onMain([=](HWND w) {
                        return input::clickAt(w, POINT{x, y}, modifiers);
                    }));
}

HeadlessFrontEnd& HeadlessFrontEnd::doubleClickAt(int x, int y, unsigned modifiers) {
    return addEvent("double-click at " + idText(x) + "," + idText(y), onMain([=](HWND w) {
                        return input::doubleClickAt(w, POINT{x, y}, modifiers);
                    }));
}

HeadlessFrontEnd& HeadlessFrontEnd::moveTo(int x, int y) {
    return addEvent("move", onMain([=](HWND w) { return input::moveWindow(w, x, y); }));
}

HeadlessFrontEnd& HeadlessFrontEnd::resizeTo(int width, int height) {
    return addEvent("resize",
                    onMain([=](HWND w) { return input::resizeWindow(w, width, height); }));
}

HeadlessFrontEnd& HeadlessFrontEnd::minimise() {
    return addEvent("minimise", onMain([](HWND w) { return input::minimise(w); }));
}

HeadlessFrontEnd& HeadlessFrontEnd::restore() {
    return addEvent("restore", onMain([](HWND w) { return input::restore(w); }));
}

HeadlessFrontEnd& HeadlessFrontEnd::close() {
    return addEvent("close", onMain([](HWND w) { return input::close(w); }));
}

HeadlessFrontEnd& HeadlessFrontEnd::fileChanged(std::function<void()> change) {
    return addEvent("file changed", onMain([change = std::move(change)](HWND w) {
                        if (change) change();
                        return input::fileChanged(w);
                    }));
}

HeadlessFrontEnd& HeadlessFrontEnd::awaitOtherInstance(int timeoutMs) {
    return addEvent("await another instance", [this, timeoutMs](std::span<const int> fds) {
        // Other requests (a mere "is it running?") may come first: wait for the one to raise.
        const std::size_t before = broughtToFront_.size();
        // One fixed deadline for the whole wait, on a clock that does not jump with the system
        // time. With 30000 ms, a request of another kind after 10000 ms leaves about 20000 ms for
        // the next poll.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        std::vector<pollfd> polls;
        for (int fd : fds) polls.push_back(pollfd{fd, POLLIN, 0});
        // Without descriptors there is nothing to wait on, so the loop is skipped and the failure
        // below is recorded at once.
        while (!polls.empty() && broughtToFront_.size() == before) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            // Needed before poll, for which a negative timeout means waiting without limit.
            if (left.count() <= 0) break;
            ::poll(polls.data(), polls.size(), static_cast<int>(left.count()));
            // Reads what has arrived and calls bringToFront where asked; without it the loop
            // condition could not change.
            model::serviceInstanceChannels();
        }
        if (broughtToFront_.size() == before) fail("no request from another instance arrived");
        // A timeout is already recorded through fail, so the event itself counts as done and the
        // script goes on.
        return Result::Done;
    });
}

HeadlessFrontEnd& HeadlessFrontEnd::then(std::function<void()> check) {
    return addEvent("check", [check = std::move(check)](std::span<const int>) {
        check();
        return Result::Done;
    });
}

// Front end.

void HeadlessFrontEnd::fail(std::string message) {
    failures_.push_back(std::move(message));
}

void HeadlessFrontEnd::clearFailures() {
    // Leaves the queues alone: scripted entries not yet used still appear in failureReport.
    failures_.clear();
}

std::string HeadlessFrontEnd::failureReport() const {
    // Works on a copy, so the leftovers added below are not stored and repeated calls do not pile
    // them up. Called in the middle of a run, the report also names entries whose turn has not
    // come yet.
    std::vector<std::string> lines = failures_;
    for (const DialogScript& s : dialogScripts_) {
        lines.push_back("dialog \"" + s.name_ + "\" was scripted but never opened");
    }
    for (const BoxAnswer& a : boxAnswers_) {
        lines.push_back("an answer " + idText(a.button_) + " to a message box was never asked for");
    }
    if (!fileAnswers_.empty()) lines.push_back("a scripted Open dialog never opened");
    for (const Event& e : events_)
        lines.push_back("main-window event \"" + e.description + "\" never ran");
    std::string report;
    for (const std::string& l : lines) report += l + "\n";
    return report;
}

void HeadlessFrontEnd::windowDestroyed(HWND window) {
    // Ends the life of the pointer that screenFor handed out for this window. A later window with
    // the same handle value starts with a fresh Screen of its own size.
    screens_.erase(window);
}

// Gets rid of a dialog the script cannot handle, so that runModal can return. Escape comes first
// to let the dialog's own cancel handling run, then posted messages are dispatched, and EndDialog
// forces the end if the dialog is still open after that.
void HeadlessFrontEnd::endUnexpected(HWND dialog) {
    input::pressKey(VK_ESCAPE);
    input::pumpPostedMessages();
    if (!dialogEnded(dialog)) EndDialog(dialog, IDCANCEL);
}

// Plays the next dialog script from start to finish in this one call, pumping posted messages
// between steps. A dialog opened by a step comes back here recursively and takes the following
// script.
void HeadlessFrontEnd::runModal(HWND dialog) {
    const WindowObject* d = model::window(dialog);
    std::string name = d ? d->templateName : std::string();
    dialogsOpened_.push_back(name);
    // Handles what was posted while the dialog was being set up, so the first step meets it in its
    // settled state.
    input::pumpPostedMessages();
    // Only the front script is compared. With scripts A and B queued, opening B first fails and
    // leaves both in place, so A can still match when it opens.
    if (dialogScripts_.empty() || dialogScripts_.front().name_ != name) {
        fail("dialog \"" + name + "\" opened unexpectedly" +
             (dialogScripts_.empty()
                  ? std::string()
                  : " (the script expects \"" + dialogScripts_.front().name_ + "\")"));
        endUnexpected(dialog);
        return;
    }
    // Taken off the queue before its steps run, so that a nested dialog finds its own script at
    // the front, and so that the steps stay alive if the deque changes meanwhile.
    DialogScript script = std::move(dialogScripts_.front());
    dialogScripts_.pop_front();
    for (const DialogScript::Step& step : script.steps_) {
        // Checked before a step, not after it: the last step may close the dialog, but an end with
        // steps still to come is a failure.
        if (dialogEnded(dialog)) {
            fail("dialog \"" + name + "\" ended before the step \"" + step.description + "\"");
            return;
        }
        Result r = step.run(dialog);
        if (r == Result::NoSuchControl) {
            fail("dialog \"" + name + "\": no control for the step \"" + step.description + "\"");
            endUnexpected(dialog);
            return;
        }
        // A refused action is no failure. It goes to refusedActions and the script continues,
        // which lets tests try disabled controls on purpose.
        if (r == Result::Refused) noteRefused(name + ": " + step.description);
        input::pumpPostedMessages();
    }
    if (!dialogEnded(dialog)) {
        fail("dialog \"" + name + "\" was still open after its script");
        endUnexpected(dialog);
    }
}

// Answers at once from the queue. A failed expectation is noted but does not alter the answer, so
// the program carries on along the scripted path and one run can show several mismatches.
int HeadlessFrontEnd::messageBox(HWND owner, std::string_view text, std::string_view caption,
                                 UINT type) {
    MessageBoxRecord record{owner, std::string(text), std::string(caption), type, 0};
    std::string what = "message box \"" + utf8(caption) + "\": \"" + utf8(text) + "\"";
    if (boxAnswers_.empty()) {
        fail(what + " opened unexpectedly");
        // Without a scripted answer the program gets the cancelling one for this kind of box, and
        // the box is still recorded.
        record.answer = cancelAnswer(type);
        boxes_.push_back(record);
        return record.answer;
    }
    BoxAnswer a = std::move(boxAnswers_.front());
    boxAnswers_.pop_front();
    // Compared as Shift-JIS bytes, the form both sides already have; UTF-8 is just for the failure
    // message.
    if (a.checkText_ && a.text_ != text)
        fail(what + ": expected the text \"" + utf8(a.text_) + "\"");
    if (a.checkCaption_ && a.caption_ != caption) {
        fail(what + ": expected the caption \"" + utf8(a.caption_) + "\"");
    }
    // The type packs buttons and icon into one value: MB_YESNO | MB_ICONQUESTION is 0x24, from
    // which the icon mask leaves 0x20 and the button mask below leaves 0x04. Other flags, such as
    // the default button, are not compared.
    if (a.checkIcon_ && (type & MB_ICONMASK) != a.icon_)
        fail(what + ": another icon than expected");
    if (a.checkButtons_ && (type & MB_TYPEMASK) != a.buttons_) {
        fail(what + ": other buttons than expected");
    }
    if (!boxOffers(type, a.button_)) fail(what + " has no button " + idText(a.button_));
    record.answer = a.button_;
    boxes_.push_back(record);
    return a.button_;
}

bool HeadlessFrontEnd::chooseOpenFile(const OPENFILENAME& request, std::string& chosen) {
    // Recorded before the queue is looked at, so an unexpected request can be inspected too. Null
    // strings are replaced because a std::string cannot be built from a null pointer.
    fileRequests_.push_back(FileRequest{
        request.hwndOwner, request.lpstrTitle ? request.lpstrTitle : "",
        request.lpstrFile ? request.lpstrFile : "", request.lpstrDefExt ? request.lpstrDefExt : "",
        request.Flags, request.nFilterIndex, openFileFilters(request)});
    if (fileAnswers_.empty()) {
        fail("an Open dialog opened unexpectedly");
        return false;
    }
    // auto without a reference moves the pair into a local, so both names remain valid after
    // pop_front.
    auto [picked, path] = std::move(fileAnswers_.front());
    fileAnswers_.pop_front();
    chosen = path;
    return picked;
}

void HeadlessFrontEnd::help(HWND, std::string_view helpFile, UINT command,
                            std::string_view keyword) {
    helpCalls_.push_back(HelpCall{std::string(helpFile), command, std::string(keyword)});
}

ScreenSink* HeadlessFrontEnd::screenFor(HWND window) {
    // Indexing inserts a null entry for a new window, which is filled on first use; later calls
    // return the same Screen with its pixels kept.
    auto& screen = screens_[window];
    if (!screen) screen = std::make_unique<Screen>(*this, window);
    return screen.get();
}

COLORREF HeadlessFrontEnd::screenPixel(HWND window, int x, int y) const {
    // Uses find rather than indexing, so that asking for a pixel of a window nothing was drawn to
    // creates no entry.
    auto it = screens_.find(window);
    return it == screens_.end() ? 0xFFFFFFFF : it->second->pixel(x, y);
}

// Runs one event per call and lets the message loop deal with its effects before asking for the
// next. True means that the loop goes on, even if the event failed or was refused; false comes
// when the script has run out.
bool HeadlessFrontEnd::waitForInput(std::span<const int> fds) {
    if (events_.empty()) {
        fail("the message loop waited for input with no scripted event left");
        return false;
    }
    // Removed before it runs, so that an event which leads back into waitForInput meets the next
    // one instead of itself.
    Event e = std::move(events_.front());
    events_.pop_front();
    Result r = e.run(fds);
    if (r == Result::NoSuchControl)
        fail("main-window event \"" + e.description + "\" found no target");
    if (r == Result::Refused) noteRefused("main window: " + e.description);
    return true;
}

}  // namespace platform
