/*
 * Merges requests for handling into one zero-time timer, which pumps posted messages under a modal
 * loop and otherwise ends the loop of wait().
 */
#include "platform/qt/qt_event_pump.h"

#include <QEventLoop>
#include <QTimer>

#include "platform/ui/input.h"

namespace platform::qt {

void EventPump::inputDone() {
    inputPending_ = true;
    schedule();
}

void EventPump::schedule() {
    if (waitLoop_ && modalDepth_ == 0) waitLoop_->quit();
    if (scheduled_) return;
    scheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        scheduled_ = false;
        if (modalDepth_ > 0) {
            input::pumpPostedMessages();
        } else if (waitLoop_) {
            // Needed for a request made before wait() had its loop: the timer fires inside that
            // loop and ends it.
            waitLoop_->quit();
        }
    });
}

void EventPump::wait() {
    if (inputPending_) {
        inputPending_ = false;
        return;
    }
    QEventLoop loop;
    waitLoop_ = &loop;
    loop.exec();
    waitLoop_ = nullptr;
    inputPending_ = false;
}

}  // namespace platform::qt
