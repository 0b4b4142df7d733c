// Driving the settings dialog in tests: its modal run with actions taken while it shows,
// the font and colour choosers answered, and controls found by their captions.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "settings_dialog/windows/SettingChoosers.h"
#include "settings_dialog/windows/Unit2.h"

namespace settingtest {

// Answers the choosers from queues (cancel when nothing is queued) and records what
// they were offered.
class FakeChoosers : public SettingChoosers {
public:
    FakeChoosers() { SettingChoosers::SetCurrent(this); }
    ~FakeChoosers() override { SettingChoosers::SetCurrent(nullptr); }

    std::optional<QColor> ChooseColor(QWidget*, const QColor& initial) override {
        offeredColors.push_back(initial);
        if (colors.empty()) return std::nullopt;
        auto c = colors.front();
        colors.pop_front();
        return c;
    }
    std::optional<QFont> ChooseFont(QWidget*, const QFont& initial) override {
        offeredFonts.push_back(initial);
        if (fonts.empty()) return std::nullopt;
        auto f = fonts.front();
        fonts.pop_front();
        return f;
    }

    std::deque<std::optional<QColor>> colors;
    std::deque<std::optional<QFont>> fonts;
    std::vector<QColor> offeredColors;
    std::vector<QFont> offeredFonts;
};

enum class Close { Ok, Cancel, Escape, CloseBox };

// Runs the dialog modally; act runs while it shows, then it is closed as asked. A dialog
// still open after five seconds is closed, so no test can hang.
inline bool RunDialog(TSettingDlg& dialog, ::Settings& settings, TSettingDlg::Page page,
                      const std::function<void()>& act = {}, Close close = Close::Ok) {
    QTimer::singleShot(0, &dialog, [&dialog, act, close] {
        if (act) act();
        switch (close) {
            case Close::Ok: dialog.OKBtn->click(); break;
            case Close::Cancel: dialog.CancelBtn->click(); break;
            case Close::Escape: QTest::keyClick(&dialog, Qt::Key_Escape); break;
            case Close::CloseBox: dialog.close(); break;
        }
    });
    QTimer::singleShot(5000, &dialog, [&dialog] {
        if (dialog.isVisible()) dialog.reject();
    });
    return dialog.Run(settings, page);
}

// Types text key by key; characters without a key of their own arrive as an input
// method's key events do, with the text alone.
inline void TypeText(QWidget* widget, const QString& text) {
    for (QChar ch : text) {
        if (ch.unicode() < 0x80 && ch.isPrint()) {
            QTest::keyClick(widget, ch.toLatin1());
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

// The widget a label with this caption names (its buddy), or the button with the caption.
template <typename W>
W* ByCaption(QWidget& root, const QString& caption) {
    for (QLabel* label : root.findChildren<QLabel*>())
        if (label->text() == caption) return qobject_cast<W*>(label->buddy());
    for (QAbstractButton* button : root.findChildren<QAbstractButton*>())
        if (button->text() == caption) return qobject_cast<W*>(button);
    return nullptr;
}

}  // namespace settingtest
