// The system's font configuration, read beside the start-up rather than at its first text.
//
// The toolkit reads the font configuration (some dozens of XML files and the cache of every
// font folder) the first time it measures or draws a text: several milliseconds of one CPU,
// before the menu bar of the first window can be laid out. The rest of the start-up (the
// application, the front end, the first window's widgets and menus) needs no font, so the
// reading begins on a thread of its own before the QApplication is made, and the first use of
// a font waits for it (awaitFontConfiguration); from then on the toolkit finds the
// configuration loaded. The font library makes its configuration once per process even when
// two threads ask at the same time, so a text that came first would only repeat the work.
#pragma once

namespace platform::qt {

// Starts the reading; waits for it at the end of its lifetime if nobody did. One per process,
// made on the thread of the widgets before the QApplication.
class FontConfigurationReader {
  public:
    FontConfigurationReader();
    ~FontConfigurationReader();
    FontConfigurationReader(const FontConfigurationReader&) = delete;
    FontConfigurationReader& operator=(const FontConfigurationReader&) = delete;
};

// Returns once the font configuration is read: at once where no reading was started or it was
// waited for already. Called on the thread of the widgets before anything measures or draws
// a text.
void awaitFontConfiguration();

// Whether a reading was started and is not waited for yet; for tests.
bool fontConfigurationPending();

}  // namespace platform::qt
