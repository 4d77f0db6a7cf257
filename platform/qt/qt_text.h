// The model's texts and fonts as Qt shows them: Shift-JIS bytes to and from QString, a label's
// '&' marks as an underlined mnemonic, and the free faces that stand in for the old system's
// Japanese fonts.
#pragma once

#include <QFont>
#include <QString>
#include <string>
#include <string_view>

namespace platform::qt {

// Shift-JIS bytes as text; bytes that are no Shift-JIS are taken as they are.
QString fromSjis(std::string_view sjis);
// False when the text holds a character that Shift-JIS has not.
bool toSjis(const QString& text, std::string& sjis);

// A label text as rich text: with `prefix`, the character after '&' underlined ("&&" is one
// '&'); line breaks and runs of spaces kept.
QString labelHtml(const QString& text, bool prefix);

// The face of a dialog template's font (明朝 or ゴシック, proportional or not) at its size.
QFont dialogFont(const QString& name, int pointSize);
// The system font of buttons and boxes in the main window.
QFont systemFont();

}  // namespace platform::qt
