/*
 * Shows help pages in a browser beside a keyword list and keeps the two in step. load() reads the
 * keyword index that filter() turns into list entries, each carrying its page name. Choosing an
 * entry goes through showPage() to the browser, whose sourceChanged signal comes back through
 * followPage() to select a matching entry, so links and the back button move the selection too.
 * load() has to succeed before a page is asked for, because page names are resolved against the
 * folder it stores.
 */
#include "platform/qt/help_window.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextStream>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/qt/qt_placement.h"

namespace platform::qt {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QString::fromUtf8("NUVO ヘルプ"));
    resize(720, 520);

    auto* bar = new QHBoxLayout;
    auto* contents = new QPushButton(QString::fromUtf8("目次(&C)"), this);
    auto* search = new QPushButton(QString::fromUtf8("検索(&S)"), this);
    auto* back = new QPushButton(QString::fromUtf8("戻る(&B)"), this);
    auto* howTo = new QPushButton(QString::fromUtf8("ヘルプの使い方(&H)"), this);
    for (QPushButton* b : {contents, search, back, howTo}) {
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    bar->addStretch();

    searchPane_ = new QWidget(this);
    auto* paneLayout = new QVBoxLayout(searchPane_);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QString::fromUtf8("キーワード(&K):"), searchPane_);
    search_ = new QLineEdit(searchPane_);
    // The buddy makes the label's Alt+K put the focus in the search field.
    label->setBuddy(search_);
    keywords_ = new QListWidget(searchPane_);
    paneLayout->addWidget(label);
    paneLayout->addWidget(search_);
    paneLayout->addWidget(keywords_);

    browser_ = new QTextBrowser(this);
    browser_->setOpenLinks(true);

    auto* split = new QSplitter(this);
    split->addWidget(searchPane_);
    split->addWidget(browser_);
    split->setStretchFactor(1, 3);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(split);

    connect(contents, &QPushButton::clicked, this, [this] { showContents(); });
    connect(search, &QPushButton::clicked, this, [this] { showSearch(search_->text()); });
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(howTo, &QPushButton::clicked, this, [this] { showHowTo(); });
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& t) { filter(t); });
    // The page that the browser reports, not its source(), which is not yet the new one then.
    connect(browser_, &QTextBrowser::sourceChanged, this,
            [this](const QUrl& url) { followPage(url.fileName()); });
    // A click opens a topic whatever the style, and so does activation (Return, or the click
    // or double click the style asks for); a style that activates on one click sends both, so
    // a topic already shown is not opened again.
    auto open = [this](QListWidgetItem* item) {
        if (!item) return;
        const QString page = item->data(Qt::UserRole).toString();
        if (page != currentPage()) showPage(page);
    };
    connect(keywords_, &QListWidget::itemActivated, this, open);
    connect(keywords_, &QListWidget::itemClicked, this, open);
    connect(search_, &QLineEdit::returnPressed, this, [this, open] {
        // followPage() leaves no current entry when the page shown has no keyword in the list;
        // Return then opens the first entry.
        if (keywords_->count() > 0) open(keywords_->currentItem() ? keywords_->currentItem()
                                                                  : keywords_->item(0));
    });
}

bool HelpWindow::load(const std::filesystem::path& folder) {
    // Checked before anything is changed, so a refused folder leaves the earlier folder and index
    // in use.
    if (!std::filesystem::exists(folder / "index.html")) return false;
    folder_ = folder;
    index_.clear();
    QFile file(QString::fromStdString((folder / "keywords.tsv").string()));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&file);
        in.setEncoding(QStringConverter::Utf8);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            const qsizetype tab = line.indexOf('\t');
            // A tab at -1 means no separator and at 0 an empty keyword; both lines are skipped.
            // With "print<TAB>print.html" the tab is at 5, so the keyword is the first 5
            // characters and the page starts at 6.
            if (line.startsWith('#') || tab <= 0) continue;
            index_.emplace_back(line.left(tab), line.mid(tab + 1).trimmed());
        }
    }
    browser_->setSearchPaths({QString::fromStdString(folder.string())});
    // The list is rebuilt from the new index first: filter() selects row 0, and followPage() then
    // corrects that to the page being shown.
    filter(search_->text());
    followPage(currentPage());
    return true;
}

// Works on the outer rectangle, since move() places the frame while resize() sets the size without
// it. With margins of 1, 30, 1 and 1 (left, top, right, bottom), 720x520 becomes 722x551 for the
// fitting, and the margins come off again before resize(). Later calls do nothing, so a window
// shown again stays where the person put it.
void HelpWindow::placeWithin(const QRect& available, const QMargins& frame) {
    if (placed_) return;
    placed_ = true;
    QRect outer(QPoint(0, 0), size().grownBy(frame));
    outer.moveCenter(available.center());
    outer = insideArea(outer, available);
    resize(outer.size().shrunkBy(frame));
    move(outer.topLeft());
}

void HelpWindow::followPage(const QString& page) {
    const QListWidgetItem* current = keywords_->currentItem();
    // Several keywords may name one page; the one already chosen stays current instead of jumping
    // to the first of them.
    if (current && current->data(Qt::UserRole).toString() == page) return;
    for (int row = 0; row < keywords_->count(); ++row) {
        if (keywords_->item(row)->data(Qt::UserRole).toString() == page) {
            // This emits neither itemClicked nor itemActivated, so following a page does not open
            // it again.
            keywords_->setCurrentRow(row);
            keywords_->scrollToItem(keywords_->item(row));
            return;
        }
    }
    keywords_->setCurrentRow(-1);
}

void HelpWindow::showPage(const QString& page) {
    browser_->setSource(QUrl::fromLocalFile(QString::fromStdString((folder_ / page.toStdString()).string())));
}

QString HelpWindow::currentPage() const {
    return browser_->source().fileName();
}

void HelpWindow::showContents() {
    showPage("index.html");
}

void HelpWindow::showHowTo() {
    showPage("howto.html");
}

// Needs the exact keyword, case included, and takes the first in file order; filter() is looser
// and accepts any part in either case.
void HelpWindow::showKeyword(const QString& keyword) {
    for (const auto& [word, page] : index_) {
        if (word == keyword) {
            showPage(page);
            return;
        }
    }
    showSearch(keyword);
}

void HelpWindow::showSearch(const QString& typed) {
    searchPane_->show();
    search_->setText(typed);
    // setText() signals only a changed text, so the list is filtered here for an unchanged one as
    // well.
    filter(typed);
    search_->setFocus();
    search_->selectAll();
    if (browser_->source().isEmpty()) showContents();
}

void HelpWindow::filter(const QString& typed) {
    keywords_->clear();
    for (const auto& [word, page] : index_) {
        if (!typed.isEmpty() && !word.contains(typed, Qt::CaseInsensitive)) continue;
        // Constructing the item with the list appends it and gives the list ownership; clear()
        // above deletes the earlier ones.
        auto* item = new QListWidgetItem(word, keywords_);
        item->setData(Qt::UserRole, page);
    }
    if (keywords_->count() > 0) keywords_->setCurrentRow(0);
}

}  // namespace platform::qt
