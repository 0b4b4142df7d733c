// The settings dialog's two choosers of the platform: the font dialog and the colour
// dialog behind a colour list's custom entry. Tests put their own answers in place.
#pragma once

#include <QColor>
#include <QFont>
#include <optional>

class QWidget;

class SettingChoosers {
public:
    virtual ~SettingChoosers() = default;
    // nullopt when the user cancels.
    virtual std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) = 0;
    virtual std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial) = 0;

    static SettingChoosers& Current();
    static void SetCurrent(SettingChoosers* choosers);  // nullptr: back to the real ones
};

// Qt's own dialogs. The font dialog offers no effects (colour, underline, strike-out):
// the settings keep face, size and character set only.
class QtSettingChoosers : public SettingChoosers {
public:
    std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) override;
    std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial) override;
};
