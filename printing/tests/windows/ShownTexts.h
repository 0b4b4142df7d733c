// The texts a dialog shows (titles, labels, buttons, tabs, list entries, tips), to find
// those still in English.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>
#include <functional>

namespace printtest {

// Words of Latin letters a Japanese dialog shows as they are: "OK", "PDF" and the units.
inline bool EnglishText(const QString& text) {
    static const QSet<QString> kKept = {QStringLiteral("OK"), QStringLiteral("PDF"), QStringLiteral("mm"),
                                        QStringLiteral("in"), QStringLiteral("pt"),  QStringLiteral("pc"),
                                        QStringLiteral("DD"), QStringLiteral("CC")};
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    for (auto it = word.globalMatch(QString(text).remove(QLatin1Char('&'))); it.hasNext();)
        if (!kKept.contains(it.next().captured())) return true;
    return false;
}

// "class/name: text" for every text the window and its children show, leaving out the
// widgets skip names (texts that are not Qt's, such as a printer's own names).
inline QStringList ShownTexts(QWidget& window, const std::function<bool(QWidget*)>& skip) {
    QStringList found;
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    for (QWidget* w : widgets) {
        if (skip(w)) continue;
        QStringList texts{w->toolTip()};
        if (w->isWindow()) texts << w->windowTitle();
        if (auto* label = qobject_cast<QLabel*>(w)) texts << label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w)) texts << button->text();
        if (auto* group = qobject_cast<QGroupBox*>(w)) texts << group->title();
        if (auto* edit = qobject_cast<QLineEdit*>(w)) texts << edit->placeholderText();
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
        if (auto* box = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
        for (const QString& text : texts)
            if (!text.isEmpty())
                found << QStringLiteral("%1/%2: %3").arg(QString::fromLatin1(w->metaObject()->className()),
                                                         w->objectName(), text);
    }
    return found;
}

inline QStringList EnglishOnes(const QStringList& shown) {
    QStringList english;
    for (const QString& line : shown)
        if (EnglishText(line.section(QStringLiteral(": "), 1))) english << line;
    return english;
}

// Whether w lies inside a widget of the given object name (or is it).
inline bool InsideNamed(QWidget* w, const QString& name) {
    for (; w != nullptr; w = w->parentWidget())
        if (w->objectName() == name) return true;
    return false;
}

}  // namespace printtest
