// The model's posted messages and the person's input, handled inside Qt's event loops.
//
// The program's main loop waits in wait(), a loop of Qt's own that is left as soon as input
// reached the model or a message was posted, so that GetMessage takes it. Inside a modal loop
// of the front end (a dialog, a message box, the Open dialog) the program's loop does not run:
// the posted messages are pumped from a zero-time timer instead.
#pragma once

#include <QObject>

class QEventLoop;

namespace platform::qt {

class EventPump final : public QObject {
  public:
    // What the person did reached the model: have it handled soon.
    void inputDone();
    // A message was posted: have it handled soon.
    void schedule();
    // Returns once input arrived or a message was posted; at once when input arrived since
    // the last wait.
    void wait();

    // Counts a modal loop of the front end's own while it runs.
    class [[nodiscard]] Modal {
      public:
        explicit Modal(EventPump& pump) : pump_(pump) { ++pump_.modalDepth_; }
        ~Modal() { --pump_.modalDepth_; }
        Modal(const Modal&) = delete;
        Modal& operator=(const Modal&) = delete;

      private:
        EventPump& pump_;
    };

  private:
    QEventLoop* waitLoop_ = nullptr;
    int modalDepth_ = 0;
    bool scheduled_ = false;
    bool inputPending_ = false;
};

}  // namespace platform::qt
