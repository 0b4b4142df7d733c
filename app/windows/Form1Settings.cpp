// Reading, writing and applying the settings.
#include <QAction>
#include <QFont>
#include <stdexcept>
#include <sys/stat.h>

#include "app/logic/ApplySettingsRules.h"
#include "settings/logic/PasswordProtector.h"
#include "settings/logic/SettingsFile.h"
#include "app/windows/Form1Text.h"
#include "app/windows/Unit1.h"
#include "platform/logic/Cp932.h"
#include "platform/logic/IniFile.h"
#include "platform/logic/SecretStore.h"
#include "platform/windows/Colors.h"
#include "platform/windows/MemoFont.h"
#include "platform/windows/SynEdit.h"

namespace {

// Adapts SecretStore to the PasswordProtector interface by forwarding each call.
// LoadSettingsFromFile makes a new one, and SaveSettings dereferences it, so settings must be
// loaded before they are saved.
class SecretStoreProtector : public PasswordProtector {
public:
    std::string Protect(std::string_view plain) override { return store_.Protect(plain); }
    std::optional<std::string> Reveal(std::string_view stored) override {
        return store_.Reveal(stored);
    }
    bool IsProtectedForm(std::string_view stored) const override {
        return SecretStore::IsProtectedForm(stored);
    }

private:
    SecretStore store_;
};

// Decodes code-page-932 bytes, as the settings keep text such as the font name. The result goes
// through fromStdString, which reads it as UTF-8.
QString FromSjis(const std::string& bytes) { return QString::fromStdString(cp932::decode(bytes)); }

// The path is decoded with the local 8-bit encoding and fills the %1 of kCannotCreateFile.
QString CannotCreate(const std::string& path) {
    return Form1Text::kCannotCreateFile.arg(QString::fromLocal8Bit(path.c_str()));
}

}  // namespace

void TForm1::CreateSettingsFileIfMissing() {
    struct stat st {};
    // Any successful stat, whatever the file's kind or permissions, counts as present, so an
    // existing file is never overwritten with defaults.
    if (::stat(IniFilePath.c_str(), &st) == 0) return;
    std::string error;
    // A fresh image built for programDir_ is written. Whatever the failure, the thrown text is the
    // same "cannot create" message naming the path.
    if (!SaveIniFile(IniFilePath, CreateSettingsImage(programDir_), &error))
        throw std::runtime_error(CannotCreate(IniFilePath).toStdString());
}

void TForm1::LoadSettingsFromFile() {
    protector_ = std::make_unique<SecretStoreProtector>();
    std::string error;
    IniFile ini = LoadIniFile(IniFilePath, &error);
    // The protector must exist before this call, because LoadSettings uses it to reveal stored
    // passwords.
    LoadedSettings loaded = LoadSettings(ini, programDir_, *protector_);
    Settings = loaded.settings;
    resize(loaded.WindowWidth, loaded.WindowHeight);
    MemoFilePath = MemoFilePathOf(loaded);
    // PlaceStartCursor consumes startCursor_ in the constructor once the memo is loaded.
    startCursor_ = ReadStartCursor(ini);  // used once the memo is loaded
}

void TForm1::SaveSettings() {
    // An existing file we cannot read must not be replaced by our keys alone.
    std::string error;
    // Reading first keeps the keys this program does not set, so only its own keys are replaced.
    IniFile ini = LoadIniFile(IniFilePath, &error);
    if (!error.empty()) throw std::runtime_error(CannotCreate(IniFilePath).toStdString());
    WindowValues window;
    window.WindowHeight = height();
    window.WindowWidth = width();
    // The caret is saved as an offset, narrowed to 32 bits.
    window.StartCursor = static_cast<int32_t>(SynEdit1->SelStart());
    ::SaveSettings(ini, Settings, window, *protector_);
    // The :: prefix in the call above reaches the free SaveSettings; unqualified, the name would
    // find this member.
    if (!SaveIniFile(IniFilePath, ini, &error))
        throw std::runtime_error(CannotCreate(IniFilePath).toStdString());
}

void TForm1::ApplySettings() {
    // 1. the backup timer counts anew only when switched on or its period changes
    BackupTimerChange timer = ApplyBackupTimerRule(backupTimer_, Settings.AutoBackUp, Settings.Interval);
    backupTimer_ = timer.state;
    // The timer is stopped when the rule says it should not fire. A running timer whose rule
    // reports no restart keeps its countdown, so saving settings with the same interval does not
    // push the next backup back.
    if (!BackupTimerFires(backupTimer_)) {
        AutoBackUpTimer->stop();
    } else if (timer.restart || !AutoBackUpTimer->isActive()) {
        AutoBackUpTimer->start(static_cast<int>(backupTimer_.periodMs));
    }
    // 2.-6.
    SynEdit1->SetGutter(Settings.GutterVisible, Settings.GutterWidth, Settings.ShowLineNumbers);
    // Column 0 switches the right edge off when ShowRightEdge is false.
    SynEdit1->SetRightEdgeColumn(Settings.ShowRightEdge ? Settings.RightEdge : 0);
    SynEdit1->SetAutoIndent(Settings.AutoIndent);
    SynEdit1->SetColumnSelect(Settings.ColumnSelect);
    // UndoBuffer has no effect: Scintilla cannot drop its oldest undo steps, and
    // emptying the whole history at the limit would lose more than it saves.
    SynEdit1->setTabWidth(Settings.TabWidth);
    // 7.-11., 13.
    ApplyLooks();
    // 12.
    ApplyWindowFlags();
    // 14.
    if (std::optional<int32_t> opacity = ApplyAlphaBlendRule(Settings.AlphaBlend))
        setWindowOpacity(*opacity / 255.0);
    // 15.-16.
    SynEdit1->SetExtraLineSpacing(Settings.ExtraLineSpacing);
    // An unmapped setting leaves the converter's previous kana mode in place.
    if (std::optional<TJisKanaConvType> kana = KanaConvTypeFor(Settings.KanaConvType))
        PzConv1.JisKanaConvType = *kana;
    // 17.-19.
    RefreshHistoryMenus();
    // The scroll bars are first set to the opposite of the wanted state, because TurnBackExecute
    // flips whatever it finds. For example, WordWrap true sets None; None is not Vertical, so the
    // toggle turns wrapping on.
    SynEdit1->SetScrollBars(Settings.WordWrap ? SynEdit::ScrollBars::None
                                              : SynEdit::ScrollBars::Vertical);
    TurnBackExecute();
    SynEdit1->update();
}

void TForm1::ApplyLooks() {
    const QPalette& palette = SynEdit1->palette();
    QFont font = MemoFont(FromSjis(Settings.Font_Name), Settings.Font_Pitch);
    // With both sizes set, the point size applied after the pixel size wins.
    if (std::optional<int> pixels = FontPixelSizeFor(Settings.Font_Height)) font.setPixelSize(*pixels);
    if (std::optional<int> points = FontPointSizeFor(Settings.Font_Size))
        font.setPointSize(*points);  // the size decides
    // Setting the font on the window lets its child widgets inherit the memo font.
    setFont(font);

    SynEdit::Look text;
    text.font = font;
    text.fore = ToQColor(Settings.Font_Color, palette);
    text.back = ToQColor(Settings.BackColor, palette);
    // ToQColor can return an invalid colour, and only the text look falls back to the palette's
    // base and text colours.
    if (!text.back.isValid()) text.back = palette.color(QPalette::Base);
    if (!text.fore.isValid()) text.fore = palette.color(QPalette::Text);
    SynEdit1->SetTextLook(text);
    SynEdit1->SetSelectionColors(text.back, text.fore);  // selected text drawn inverse

    SynEdit::Look gutter;
    gutter.font = font;
    gutter.fore = ToQColor(Settings.LineFontColor, palette);
    gutter.back = ToQColor(Settings.LineBackColor, palette);
    gutter.bold = Settings.LineFontBold;
    gutter.italic = Settings.LineFontItalic;
    gutter.underline = Settings.LineFontUnderLine;
    SynEdit1->SetGutterLook(gutter);

    SynEdit::Look uri{font, ToQColor(Settings.URIFontColor, palette),
                      ToQColor(Settings.URIBackColor, palette), Settings.URIFontBold,
                      Settings.URIFontItalic, Settings.URIFontUnderLine};
    SynEdit1->SetUriLook(SynEdit::kStyleUri, uri);
    SynEdit::Look visited{font, ToQColor(Settings.URIVisitedFontColor, palette),
                          ToQColor(Settings.URIVisitedBackColor, palette),
                          Settings.URIVisitedFontBold, Settings.URIVisitedFontItalic,
                          Settings.URIVisitedFontUnderline};
    SynEdit1->SetUriLook(SynEdit::kStyleVisitedUri, visited);
    SynEdit1->SetRightEdgeColor(ToQColor(Settings.RightEdgeColor, palette));
    SynEdit1->SetCaretLineColor(ToQColor(Settings.CursorLineColor, palette));
}

void TForm1::ApplyWindowFlags() {
    const bool onTop = Settings.ThisSideView;
    // When the flag already matches, nothing changes, which avoids the hide and show that changing
    // it causes.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
    const bool shown = isVisible();
    QWidget* focused = focusWidget();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // A window not yet shown, as during construction, is left hidden.
    if (!shown) return;
    // Changing the flag hides the window; it comes back active, with the keyboard where
    // it was, so the next keys reach the memo.
    show();
    activateWindow();
    if (focused) focused->setFocus(Qt::ActiveWindowFocusReason);
}

void TForm1::TurnBackExecute() {
    // The scroll bars tell the state: vertical only means wrapping.
    if (SynEdit1->GetScrollBars() == SynEdit::ScrollBars::Vertical) {
        SynEdit1->SetScrollBars(SynEdit::ScrollBars::Both);
        SynEdit1->SetWordWrap(false);
        menu_turnback->setChecked(false);
        // Settings.WordWrap follows the toggle, so SaveSettings writes the state the user last
        // chose.
        Settings.WordWrap = false;
    } else {
        SynEdit1->SetScrollBars(SynEdit::ScrollBars::Vertical);
        SynEdit1->SetWordWrap(true);
        menu_turnback->setChecked(true);
        Settings.WordWrap = true;
    }
}
