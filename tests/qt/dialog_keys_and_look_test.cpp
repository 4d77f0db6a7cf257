// The program's dialogs on the desktop front end as a person meets them: the keys that move in
// a list and a radio group, and what each dialog shows on opening (its default button, its
// texts aligned as their controls say).
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>

#include "dialogs/environment_dialog.h"
#include "dialogs/host_settings_dialog.h"
#include "tests/qt/program_fixture.h"

namespace nuvo::qttest {
namespace {

using namespace platform;

// The fixture's hosts as the host settings list sorts them, with their bands.
constexpr int kBandOfRow[] = {1, 2, 0, 0};  // ASAHI-NET, NIFTY-SERVE, PC-VAN, PEOPLE

TEST_F(ProgramTest, ArrowHomeAndEndKeysMoveInTheHostListAndRoundTheBandGroup) {
    const std::string iniBefore = iniBytes();
    QDialog* dialog = nullptr;
    auto hosts = [&] { return openDialog(u(u8"ホストの設定")); };
    struct Press {
        const char* name;
        Qt::Key key;
        int expected;  // the list row, or the band, afterwards
    };
    const Press inTheList[] = {
        {"Down", Qt::Key_Down, 1}, {"Right", Qt::Key_Right, 2}, {"End", Qt::Key_End, 3},
        {"Up", Qt::Key_Up, 2},     {"Left", Qt::Key_Left, 1},   {"Home", Qt::Key_Home, 0},
    };
    // Home and End leave a radio group as it is.
    const Press inTheBands[] = {
        {"Down", Qt::Key_Down, 1}, {"Right", Qt::Key_Right, 2}, {"Home", Qt::Key_Home, 2},
        {"End", Qt::Key_End, 2},   {"Up", Qt::Key_Up, 1},       {"Left", Qt::Key_Left, 0},
    };
    auto checkedBand = [&] {
        int checked = -1;
        for (int band = 0; band < 10; ++band) {
            const bool model = IsDlgButtonChecked(this->model(dialog), IDC_AREA_FIRST_BAND + band);
            const bool shown =
                control<QRadioButton>(dialog, IDC_AREA_FIRST_BAND + band)->isChecked();
            EXPECT_EQ(shown, model) << "band " << band;
            if (model) checked = band;
        }
        return checked;
    };
    const int code = run({
        [&] { action(u(u8"ホストの設定"))->trigger(); return true; },
        [&] { return (dialog = hosts()) != nullptr; },
        [&] {
            auto* list = control<QListWidget>(dialog, IDC_AREA_LIST);
            clickRow(list, 0);
            for (const Press& p : inTheList) {
                SCOPED_TRACE(p.name);
                EXPECT_EQ(dialog->focusWidget(), list);
                QTest::keyClick(dialog->focusWidget(), p.key);
                EXPECT_EQ(SendDlgItemMessage(model(dialog), IDC_AREA_LIST, LB_GETCURSEL, 0, 0),
                          p.expected);
                EXPECT_EQ(selectedRows(list), std::vector<int>{p.expected});
                EXPECT_EQ(checkedBand(), kBandOfRow[p.expected]);  // the host's band is shown
            }
            QTest::mouseClick(control<QRadioButton>(dialog, IDC_AREA_FIRST_BAND), Qt::LeftButton);
            for (const Press& p : inTheBands) {
                SCOPED_TRACE(p.name);
                QTest::keyClick(dialog->focusWidget(), p.key);
                EXPECT_EQ(checkedBand(), p.expected);
                EXPECT_EQ(dialog->focusWidget(),
                          control<QRadioButton>(dialog, IDC_AREA_FIRST_BAND + p.expected));
            }
            QTest::keyClick(dialog, Qt::Key_Escape);
            return true;
        },
        [&] { return hosts() == nullptr; },
        [&] { mainWidget()->close(); return true; },
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(iniBytes(), iniBefore);  // cancelled: nothing changed
}

// Tab and Shift+Tab walk the environment dialog as its template says: the start-mode group is
// one stop, and Tab lands on the mode that is checked (connect time here), never on another.
TEST_F(ProgramTest, TabWalksTheEnvironmentDialogStoppingOnceOnTheModeGroupAtItsCheckedMode) {
    writeSettings({{"GraphMode", "2"}});
    const std::vector<int> forwards = {
        IDC_ENV_BILL_START,     IDC_ENV_FIRST_MODE + 2, IDC_ENV_READ_BAK, IDC_ENV_CHANGE_SCALE,
        IDC_ENV_ADD_KOTEI,      IDC_ENV_NO_USE_OLD_NTT, IDC_ENV_EXEC_ONE, IDC_ENV_STOP_BEEP,
        IDC_ENV_OK,             IDC_ENV_CANCEL,         IDC_ENV_HELP,     IDC_ENV_START_DAY,
    };
    std::vector<int> backwards(forwards.rbegin() + 1, forwards.rend());
    backwards.push_back(forwards.back());
    QDialog* dialog = nullptr;
    auto environment = [&] { return openDialog(u(u8"動作環境")); };
    // Each key goes to the widget with the focus, as a person's does; the model's focus and
    // the widget with the keyboard focus must agree after it.
    auto walk = [&](Qt::Key key, std::size_t steps) {
        std::vector<int> reached;
        for (std::size_t i = 0; i < steps; ++i) {
            QTest::keyClick(dialog->focusWidget(), key);
            reached.push_back(GetDlgCtrlID(GetFocus()));
            EXPECT_EQ(dialog->focusWidget(), front_->widgetFor(GetFocus())) << reached.back();
        }
        return reached;
    };
    const int code = run({
        [&] { action(u(u8"動作環境"))->trigger(); return true; },
        [&] { return (dialog = environment()) != nullptr; },
        [&] {
            EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_ENV_START_DAY);
            shot(dialog, "environment-tab-0");
            EXPECT_EQ(walk(Qt::Key_Tab, forwards.size()), forwards);
            EXPECT_EQ(walk(Qt::Key_Backtab, backwards.size()), backwards);
            QTest::keyClick(dialog->focusWidget(), Qt::Key_M, Qt::AltModifier);  // the group's label
            EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_ENV_FIRST_MODE + 2);
            for (int mode = 0; mode < 4; ++mode) {
                EXPECT_EQ(IsDlgButtonChecked(model(dialog), IDC_ENV_FIRST_MODE + mode),
                          UINT(mode == 2 ? BST_CHECKED : BST_UNCHECKED));
            }
            QTest::keyClick(dialog, Qt::Key_Escape);
            return true;
        },
        [&] { return environment() == nullptr; },
        [&] { mainWidget()->close(); return true; },
    });
    EXPECT_EQ(code, 0);
}

// Where the text of a label lies: the first and last columns that differ from the background,
// counted from the left and from the right edge; nothing when the label shows no text.
struct Ink {
    int leftGap;
    int rightGap;
};
std::optional<Ink> inkOf(QLabel* label) {
    const QImage image = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = label->palette().color(label->backgroundRole()).rgb();
    int first = image.width(), last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == background) continue;
            first = std::min(first, x);
            last = std::max(last, x);
        }
    }
    if (last < 0) return std::nullopt;
    return Ink{first, image.width() - 1 - last};
}

// What a person would see as wrong in a dialog just opened: a push button that shows as the
// default though Enter would not press it (or the other way round), and a label whose text
// does not stand where its control says (SS_LEFT, SS_CENTER, SS_RIGHT). One line per fault.
// `judged` counts the labels whose alignment could be seen, by kind.
QString openingFaults(QtFrontEnd& front, HWND hwnd, const QString& name,
                      std::map<DWORD, int>& judged) {
    QString faults;
    const HWND focus = GetFocus();
    auto pushButtonType = [](HWND h) {
        const DWORD type = model::buttonType(h);
        const bool push = model::className(h) == "BUTTON" &&
                          (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
        return push ? type : DWORD(~0u);
    };
    const bool focusOnAPushButton = pushButtonType(focus) != DWORD(~0u);
    for (HWND c : model::window(hwnd)->children) {
        QWidget* w = front.widgetFor(c);
        if (!w || !w->isVisible()) continue;
        const QString where = name + " control " + QString::number(GetDlgCtrlID(c)) + ": ";
        if (auto* b = qobject_cast<QPushButton*>(w); b && pushButtonType(c) != DWORD(~0u)) {
            // Enter presses the push button with the focus, else the default one.
            const bool pressedByEnter =
                focusOnAPushButton ? c == focus : pushButtonType(c) == BS_DEFPUSHBUTTON;
            if (b->isDefault() != pressedByEnter) {
                faults += where + "\"" + b->text() + "\" " +
                          (pressedByEnter ? "does not show" : "shows") + " as the default\n";
            }
            continue;
        }
        auto* label = qobject_cast<QLabel*>(w);
        const WindowObject* o = model::window(c);
        const DWORD kind = o->style & SS_TYPEMASK;
        if (!label || (kind != SS_LEFT && kind != SS_CENTER && kind != SS_RIGHT)) continue;
        // Blanks at the side it is aligned to move the text away from it; such a label and
        // one whose text fills it show nothing of its alignment.
        const std::string_view text = o->text;
        const bool blankAtLeft = !text.empty() && text.front() == ' ';
        const bool blankAtRight = !text.empty() && text.back() == ' ';
        if ((kind != SS_LEFT && blankAtRight) || (kind != SS_RIGHT && blankAtLeft)) continue;
        const std::optional<Ink> ink = inkOf(label);
        if (!ink || ink->leftGap + ink->rightGap < 8) continue;
        ++judged[kind];
        // A glyph's side bearing keeps its ink a pixel or two off the edge it stands at.
        const bool aligned = kind == SS_LEFT    ? ink->leftGap <= 3
                             : kind == SS_RIGHT ? ink->rightGap <= 3
                                                : std::abs(ink->leftGap - ink->rightGap) <= 3;
        if (!aligned) {
            faults += where + "\"" + label->text() + "\" stands " +
                      QString::number(ink->leftGap) + " from the left and " +
                      QString::number(ink->rightGap) + " from the right edge\n";
        }
    }
    return faults;
}

TEST_F(ProgramTest, EveryDialogOpensWithItsDefaultButtonShownAndItsTextsAligned) {
    writeLog(fixtureLog({"NEW-HOST"}));  // the start-up asks to register it
    QString faults;
    std::map<DWORD, int> judged;
    auto look = [&](QWidget* dialog, const QString& name) {
        faults += openingFaults(*front_, model(dialog), name, judged);
    };
    std::vector<std::function<bool()>> steps = visitStartUpRegistration(look);
    for (auto& step : visitEveryDialog(look)) steps.push_back(std::move(step));
    steps.push_back([&] { mainWidget()->close(); return true; });
    EXPECT_EQ(run(std::move(steps)), 0);
    EXPECT_EQ(faults.toStdString(), "");
    // Texts of every alignment were there to be seen.
    EXPECT_GT(judged[SS_LEFT], 0);
    EXPECT_GT(judged[SS_CENTER], 0);
    EXPECT_GT(judged[SS_RIGHT], 0);
}

}  // namespace
}  // namespace nuvo::qttest
