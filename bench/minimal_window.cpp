// The yardstick of start-up: the least a Qt Widgets program does to show one window of the
// main window's size and save it as PNG once it is painted, as `nuvo --screenshot FILE` does.
// With --menu the window also has a menu bar of the main window's four Japanese titles, to
// tell what the toolkit's text (its font database and the fonts for the titles) adds.
//
//   minimal_window [--menu] FILE
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>

namespace {

class Content : public QWidget {
  public:
    explicit Content(const char* file) : file_(file) {}
    bool saved() const { return saved_; }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (painted_) return;
        painted_ = true;
        // Grabbed once the first paint has returned, then the program ends.
        QTimer::singleShot(0, this, [this] {
            saved_ = window()->grab().save(QString::fromLocal8Bit(file_), "PNG");
            QApplication::quit();
        });
    }

  private:
    const char* file_;
    bool painted_ = false;
    bool saved_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    const bool menu = argc == 3 && std::strcmp(argv[1], "--menu") == 0;
    if (argc != 2 && !menu) {
        std::fputs("usage: minimal_window [--menu] FILE\n", stderr);
        return 2;
    }
    QApplication app(argc, argv);
    auto* content = new Content(argv[argc - 1]);
    QMainWindow window;
    window.setCentralWidget(content);
    if (menu) {
        for (const char* title : {"ファイル(&F)", "表示(&V)", "設定(&S)", "ﾍﾙﾌﾟ(&H)"})
            window.menuBar()->addMenu(QString::fromUtf8(title));
    }
    window.resize(540, 359);  // the size of the main window with its menu bar
    window.show();
    QApplication::exec();
    return content->saved() ? 0 : 1;
}
