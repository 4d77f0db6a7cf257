// What the person does, translated for the model (input.h): Qt's keys as the model's virtual
// keys, with the keys a dialog's manager takes kept from Qt's own handling; clicks into lists;
// a click into an edit or a list that moves the model's focus there; the controls' signals;
// and the frames' close boxes, moves, resizes and minimising. After each action the model has
// taken, the pump is told, and the mirror shows the model's answer where the widget changed
// itself.
#pragma once

#include <QObject>

#include "platform/qt/qt_widgets.h"

class QEvent;
class QKeyEvent;

namespace platform::qt {

class EventPump;
class Mirror;

class InputTranslator final : public QObject, public WidgetInput {
  public:
    // Sees the events of every widget of the application from here on.
    InputTranslator(Mirror& mirror, EventPump& pump);
    ~InputTranslator() override;
    InputTranslator(const InputTranslator&) = delete;
    InputTranslator& operator=(const InputTranslator&) = delete;

    void clicked(HWND control) override;
    void edited(HWND edit, const QString& text) override;
    void chosen(HWND combo, int index) override;
    void menuChosen(HWND window, UINT id) override;
    void clickedAt(HWND window, QPoint at, Qt::KeyboardModifiers modifiers, bool twice) override;
    void closeAsked(HWND window) override;
    void moved(HWND window, QPoint to) override;
    void resized(HWND window, QSize client) override;
    void minimised(HWND window, bool minimised) override;
    void maximised(HWND window) override;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    bool dialogKey(QKeyEvent* k);
    bool listEvent(HWND list, QObject* o, QEvent* e);

    Mirror& mirror_;
    EventPump& pump_;
};

}  // namespace platform::qt
