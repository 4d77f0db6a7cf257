/*
 * Builds a message box from the bits of its type and waits for the answer. Masked parts of the
 * type pick the icon and the button set from small tables; each button is then filed under its ID,
 * so that the one clicked can be turned back into an answer once exec() returns. The sound is
 * separate: messageBeep tries the event sound and falls back to Qt's beep.
 */
#include "platform/qt/qt_message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <iterator>
#include <map>
#include <span>

#include "platform/qt/event_sounds.h"
#include "platform/qt/qt_event_pump.h"
#include "platform/qt/qt_text.h"
#include "platform/ui/system.h"

namespace platform::qt {

namespace {

struct IconKind {
    UINT kind;
    QMessageBox::Icon icon;
};
constexpr IconKind kIcons[] = {
    {MB_ICONHAND, QMessageBox::Critical},
    {MB_ICONQUESTION, QMessageBox::Question},
    {MB_ICONEXCLAMATION, QMessageBox::Warning},
    {MB_ICONASTERISK, QMessageBox::Information},
};

// The order within a set counts for the default button, which is chosen by index. The place on
// screen follows from the role and the desktop's style, so it may differ.
struct Choice {
    int id;
    const char8_t* label;
    QMessageBox::ButtonRole role;
};
constexpr Choice kOk[] = {{IDOK, u8"OK", QMessageBox::AcceptRole}};
constexpr Choice kOkCancel[] = {{IDOK, u8"OK", QMessageBox::AcceptRole},
                                {IDCANCEL, u8"キャンセル", QMessageBox::RejectRole}};
constexpr Choice kAbortRetryIgnore[] = {{IDABORT, u8"中止(&A)", QMessageBox::RejectRole},
                                        {IDRETRY, u8"再試行(&R)", QMessageBox::AcceptRole},
                                        {IDIGNORE, u8"無視(&I)", QMessageBox::AcceptRole}};
constexpr Choice kYesNoCancel[] = {{IDYES, u8"はい(&Y)", QMessageBox::YesRole},
                                   {IDNO, u8"いいえ(&N)", QMessageBox::NoRole},
                                   {IDCANCEL, u8"キャンセル", QMessageBox::RejectRole}};
constexpr Choice kYesNo[] = {{IDYES, u8"はい(&Y)", QMessageBox::YesRole},
                             {IDNO, u8"いいえ(&N)", QMessageBox::NoRole}};
constexpr Choice kRetryCancel[] = {{IDRETRY, u8"再試行(&R)", QMessageBox::AcceptRole},
                                   {IDCANCEL, u8"キャンセル", QMessageBox::RejectRole}};

struct ButtonSet {
    UINT type;
    std::span<const Choice> choices;
};
// Any other type has the one OK button.
constexpr ButtonSet kButtonSets[] = {
    {MB_OKCANCEL, kOkCancel},
    {MB_ABORTRETRYIGNORE, kAbortRetryIgnore},
    {MB_YESNOCANCEL, kYesNoCancel},
    {MB_YESNO, kYesNo},
    {MB_RETRYCANCEL, kRetryCancel},
};

// The icon and default bits are masked off first: MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 is
// looked up as plain MB_YESNO.
std::span<const Choice> choicesOf(UINT type) {
    const auto* set =
        std::find_if(std::begin(kButtonSets), std::end(kButtonSets),
                     [&](const ButtonSet& s) { return s.type == (type & MB_TYPEMASK); });
    return set == std::end(kButtonSets) ? std::span<const Choice>(kOk) : set->choices;
}

QString text(const char8_t* utf8) {
    return QString::fromUtf8(reinterpret_cast<const char*>(utf8));
}

}  // namespace

int runMessageBox(QWidget* owner, const QString& message, const QString& caption, UINT type,
                  EventPump& pump) {
    QMessageBox box(owner);
    box.setWindowTitle(caption);
    box.setText(message);
    box.setFont(dialogFont(text(u8"ＭＳ Ｐゴシック"), 9));
    for (const IconKind& k : kIcons) {
        // Compared as a whole value, not bit by bit, because the bits of MB_ICONEXCLAMATION
        // include those of MB_ICONHAND and MB_ICONQUESTION. Without a match the box has no icon.
        if (k.kind == (type & MB_ICONMASK)) box.setIcon(k.icon);
    }
    const std::span<const Choice> choices = choicesOf(type);
    std::map<QAbstractButton*, int> ids;
    // MB_YESNO with MB_DEFBUTTON2 gives 1, the No button; a box with a single button stays at 0.
    const std::size_t defaultIndex = (type & MB_DEFBUTTON2) && choices.size() > 1 ? 1 : 0;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        QPushButton* b = box.addButton(text(choices[i].label), choices[i].role);
        b->setObjectName(QString::number(choices[i].id));
        ids[b] = choices[i].id;
        if (i == defaultIndex) box.setDefaultButton(b);
        if (choices[i].id == cancelAnswer(type)) box.setEscapeButton(b);
    }
    // Blocks only the owner's windows. Without an owner, exec() makes the box modal to the whole
    // application.
    if (box.parentWidget()) box.setWindowModality(Qt::WindowModal);
    {
        // The braces end the pump's modal state as soon as exec() returns.
        const EventPump::Modal modal(pump);
        box.exec();
    }
    // No clicked button, or one not in the map, counts as the type's Cancel answer.
    auto it = ids.find(box.clickedButton());
    return it == ids.end() ? cancelAnswer(type) : it->second;
}

bool messageBeep(UINT type, EventSounds& sounds) {
    if (sounds.play(eventSoundOf(type))) return true;
    QApplication::beep();
    return false;
}

}  // namespace platform::qt
