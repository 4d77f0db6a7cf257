/*
 * Wraps the application's style in a proxy that answers one standard icon with a placeholder and
 * passes the others through. The placeholder is an icon engine holding a function; the first
 * request for a pixmap, a size or a paint runs it, and the engine then forwards to the icon it
 * returned. The proxy has to be installed on the application before widgets ask for that icon.
 */
#include "platform/qt/qt_style.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <functional>
#include <utility>

namespace platform::qt {
namespace {

// An icon made by `make` when it is first asked for anything.
class OnDemandIconEngine : public QIconEngine {
  public:
    explicit OnDemandIconEngine(std::function<QIcon()> make) : make_(std::move(make)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    // A copy taken before the first use carries the function along and makes its own icon later;
    // one taken afterwards shares the finished icon.
    QIconEngine* clone() const override { return new OnDemandIconEngine(*this); }
    QString key() const override { return QStringLiteral("nuvo-on-demand"); }

  private:
    const QIcon& icon() {
        // The function is taken out of make_ before it runs, so it runs once per engine even when
        // it returns an empty icon, and what it captured is released afterwards.
        if (make_) icon_ = std::exchange(make_, nullptr)();
        return icon_;
    }

    std::function<QIcon()> make_;
    QIcon icon_;
};

}  // namespace

QIcon PicturesOnDemandStyle::standardIcon(StandardPixmap which, const QStyleOption* option,
                                          const QWidget* widget) const {
    if (which != SP_ToolBarHorizontalExtensionButton)
        return QProxyStyle::standardIcon(which, option, widget);
    // Made by the style below without the option and the widget, which may be gone by then;
    // an icon that outlives the style stays empty.
    const QPointer<QStyle> base(baseStyle());
    return QIcon(new OnDemandIconEngine(
        [base, which] { return base ? base->standardIcon(which, nullptr, nullptr) : QIcon(); }));
}

void usePicturesOnDemandStyle() {
    QStyle* current = QApplication::style();
    if (current == nullptr || dynamic_cast<PicturesOnDemandStyle*>(current) != nullptr) return;
    // A fresh style of the same name is made because QProxyStyle takes ownership of its base,
    // while setStyle deletes the application's former style: wrapping `current` itself would leave
    // the proxy on a deleted object. When the factory does not know the name, the current style
    // stays.
    if (QStyle* same = QStyleFactory::create(current->name()))
        QApplication::setStyle(new PicturesOnDemandStyle(same));
}

}  // namespace platform::qt
