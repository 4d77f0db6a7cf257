// The help window: the program's own help pages (HTML in one folder) with contents, keyword
// lookup and a keyword search, as WinHelp opened a help file.
//
// The folder holds index.html (contents), howto.html (how to use help), the topic pages, and
// keywords.tsv: one line per keyword, "keyword<TAB>page", UTF-8.
#pragma once

#include <QMargins>
#include <QRect>
#include <QWidget>
#include <filesystem>
#include <map>
#include <vector>

class QLineEdit;
class QListWidget;
class QTextBrowser;

namespace platform::qt {

class HelpWindow final : public QWidget {
  public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // False when the folder has no index.html.
    bool load(const std::filesystem::path& folder);
    // Before the window first shows: its size, and a place inside `available` (a screen's
    // available area) for a frame with these margins around it.
    void placeWithin(const QRect& available, const QMargins& frame);
    void showContents();
    void showHowTo();
    // The page of the keyword; an unknown keyword opens the search with it typed in.
    void showKeyword(const QString& keyword);
    void showSearch(const QString& typed);

    QTextBrowser* browser() const { return browser_; }
    QLineEdit* searchField() const { return search_; }
    QListWidget* keywordList() const { return keywords_; }
    // The page shown now, relative to the folder.
    QString currentPage() const;

  private:
    void showPage(const QString& page);
    void filter(const QString& typed);
    // Makes the keyword list's current entry one of `page`'s, where the list has one.
    void followPage(const QString& page);

    std::filesystem::path folder_;
    std::vector<std::pair<QString, QString>> index_;  // (keyword, page), in file order
    QTextBrowser* browser_;
    QLineEdit* search_;
    QListWidget* keywords_;
    QWidget* searchPane_;
    bool placed_ = false;
};

}  // namespace platform::qt
