/*
 * Converts strings between Shift-JIS and QString by way of UTF-8, turns label texts into rich text
 * and picks fonts by face name. The functions are independent of each other and keep no state.
 */
#include "platform/qt/qt_text.h"

#include <QByteArray>

#include "platform/sjis.h"

namespace platform::qt {

namespace {

// The Japanese faces of the old system, by the free faces installed beside the program.
QString faceFor(const QString& name) {
    // The Ｐ looked for is the full-width letter; an ASCII P does not count as proportional. A name
    // with neither Japanese word ends at the proportional Gothic face.
    if (name.contains(QString::fromUtf8("明朝"))) {
        return name.contains(QString::fromUtf8("Ｐ")) ? "IPAPMincho" : "IPAMincho";
    }
    if (name.contains(QString::fromUtf8("ゴシック")) && !name.contains(QString::fromUtf8("Ｐ"))) {
        return "IPAGothic";
    }
    return "IPAPGothic";
}

}  // namespace

QString fromSjis(std::string_view sjis) {
    std::string utf8;
    if (!sjisToUtf8(sjis, utf8)) utf8 = std::string(sjis);
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

bool toSjis(const QString& text, std::string& sjis) {
    const QByteArray utf8 = text.toUtf8();
    return utf8ToSjis(std::string_view(utf8.constData(), std::size_t(utf8.size())), sjis);
}

QString labelHtml(const QString& text, bool prefix) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        // A '&' at the very end has no character to mark, so it falls through and is shown as an
        // escaped '&'. With `prefix`, "A&&B &C" gives A&B, a non-breaking space and an underlined
        // C.
        if (prefix && c == '&' && i + 1 < text.size()) {
            QChar next = text[++i];
            if (next == '&') {
                out += "&amp;";
            } else {
                out += "<u>" + QString(next).toHtmlEscaped() + "</u>";
            }
            continue;
        }
        if (c == '\n') {
            out += "<br>";
        } else if (c == ' ') {
            out += "&nbsp;";
        } else {
            out += QString(c).toHtmlEscaped();
        }
    }
    return out;
}

QFont dialogFont(const QString& name, int pointSize) {
    QFont f(faceFor(name));
    // Qt rejects point sizes of zero or less, so those become 9.
    f.setPointSize(pointSize > 0 ? pointSize : 9);
    f.setStyleStrategy(QFont::PreferDefault);
    return f;
}

QFont systemFont() {
    QFont f("IPAGothic");
    // Set in pixels, so the text height does not follow the screen's DPI as the point size of
    // dialogFont does.
    f.setPixelSize(12);
    return f;
}

}  // namespace platform::qt
