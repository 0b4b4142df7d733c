// The page setup dialog: margins in whole millimetres, line numbers and the print font.
// Created once with the main window; keeps its controls between showings.
#pragma once

#include <QDialog>
#include <QFont>
#include <array>
#include <optional>

#include "printing/logic/PrintSettings.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

class TPageSettingDlg : public QDialog {
    Q_OBJECT

public:
    explicit TPageSettingDlg(QWidget* parent = nullptr);

    QPushButton* Button1;  // "フォント(&F)"
    QCheckBox* CheckBox1;  // "行番号を印刷(&N)"
    // The spin fields of the margins top, bottom, left, right, header and footer
    // (LabeledEdit1 to 6 with UpDown1 to 6), 0 to 100 mm each.
    std::array<QSpinBox*, 6> UpDown{};
    std::array<QLabel*, 6> LabeledEdit{};
    QPushButton* Button3;  // OK
    QPushButton* Button4;  // キャンセル

    // Fills the dialog before a showing; the font is what the chooser starts from, and a
    // font chosen in an earlier showing is forgotten.
    void Load(const printing::TMargins& margins, bool lineNumbers, const QFont& editorFont);
    // The six fields into the margins, the rest of them left as they are.
    void Store(printing::TMargins& margins) const;
    bool LineNumbers() const;
    // The font confirmed in the chooser during this showing, if any.
    const std::optional<QFont>& ChosenFont() const { return chosenFont_; }

    void Button1Click();

private:
    QFont editorFont_;
    std::optional<QFont> chosenFont_;
};
