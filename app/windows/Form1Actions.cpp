// The main window's widgets, commands and menus.
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include "app/windows/Unit1.h"
#include "editing/windows/ConvertCommands.h"
#include "editing/windows/FindReplace.h"
#include "platform/windows/ShellOpen.h"
#include "platform/windows/SynEdit.h"

namespace {

// The "(&F)" style suffix marks the access key that Alt opens the menu with; kConvert serves
// twice, for the menu bar's conversion menu and the context menu's submenu.
const QString kFile = QStringLiteral("ファイル(&F)");
const QString kEdit = QStringLiteral("編集(&E)");
const QString kConvert = QStringLiteral("変換(&C)");
const QString kTools = QStringLiteral("ツール(&T)");
const QString kOptions = QStringLiteral("設定(&O)");
const QString kHelpMenu = QStringLiteral("ヘルプ(&H)");

// Pixel widths of the five status panels, by index into StatusPanels: the first four are floors
// that BuildStatusBar raises to fit their widest texts, and the fifth is the minimum of the panel
// that stretches.
constexpr int kPanelWidths[5] = {140, 90, 60, 45, 50};

}  // namespace

// The caption arrives as UTF-8 bytes. An empty key sequence, the default for commands without a
// key, leaves the action without a shortcut. Qt::WindowShortcut lets the key fire from any widget
// in this window.
QAction* TForm1::NewAction(const char* caption, const QKeySequence& key) {
    auto* action = new QAction(QString::fromUtf8(caption), this);
    if (!key.isEmpty()) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    addAction(action);  // shortcuts work in both views, menu bar attached or not
    return action;
}

// The order matters. SynEdit1 must exist before BuildActions hands it the reserved keys, and the
// actions before the menus that list them. ConnectHandlers comes last because ConnectConversions
// finds the menus by searching the window's children.
void TForm1::BuildWindow() {
    setWindowTitle(QStringLiteral("Quillora"));
    SynEdit1 = new SynEdit(this);
    BuildPrintPanels();  // the editor's panel and the preview's
    AutoBackUpTimer = new QTimer(this);
    // One backup attempt per minute while the timer runs; each tick calls MakeBackup.
    AutoBackUpTimer->setInterval(60000);
    OutsideChangeTimer = new QTimer(this);
    OutsideChangeTimer->setInterval(1500);  // a stat of one file: cheap
    BuildActions();
    BuildMenus();
    BuildStatusBar();
    ConnectHandlers();
}

void TForm1::BuildActions() {
    ChangeMemo = NewAction("メモを替える(&M)", QKeySequence(Qt::CTRL | Qt::Key_M));
    UnDo = NewAction("元に戻す(&U)", QKeySequence(Qt::CTRL | Qt::Key_Z));
    ReDo = NewAction("やり直す(&R)", QKeySequence(Qt::CTRL | Qt::Key_Y));
    Find = NewAction("検索(&F)", QKeySequence(Qt::CTRL | Qt::Key_F));
    Replace = NewAction("置換(&R)", QKeySequence(Qt::CTRL | Qt::Key_R));
    Cut = NewAction("切り取り(&T)", QKeySequence(Qt::CTRL | Qt::Key_X));
    Copy = NewAction("コピー(&C)", QKeySequence(Qt::CTRL | Qt::Key_C));
    Paste = NewAction("貼り付け(&P)", QKeySequence(Qt::CTRL | Qt::Key_V));
    Delete = NewAction("削除(&D)", QKeySequence(Qt::CTRL | Qt::Key_Delete));
    SelectAll = NewAction("全て選択(&A)", QKeySequence(Qt::CTRL | Qt::Key_A));
    // The keys marked ";" and ":" on a Japanese keyboard.
    Date = NewAction("日付を挿入(&D)", QKeySequence(Qt::ALT | Qt::Key_Semicolon));
    Time = NewAction("時刻を挿入(&T)", QKeySequence(Qt::ALT | Qt::Key_Colon));
    ToUpper = NewAction("小文字→大文字(&U)");
    ToLower = NewAction("大文字→小文字(&L)");
    ToZenkaku = NewAction("半角→全角(&Z)");
    ToHankaku = NewAction("全角→半角(&N)");
    ToHiragana = NewAction("カタカナ→ひらがな(&H)");
    ToKatakana = NewAction("ひらがな→カタカナ(&K)");
    SendMail = NewAction("簡易メール送信(&S)", QKeySequence(Qt::Key_F5));
    AddrList = NewAction("アドレス帳(&A)", QKeySequence(Qt::Key_F6));
    WebSearch = NewAction("Web検索(&W)", QKeySequence(Qt::Key_F7));
    WebSearchSet = NewAction("Web検索設定(&F)", QKeySequence(Qt::CTRL | Qt::Key_F7));
    OpenFolder = NewAction("選択範囲をパスとして開く(&O)");
    TurnBack = NewAction("現在のウィンドウ幅で折り返す(&W)");
    TurnBack->setCheckable(true);
    Setting = NewAction("設定(&S)", QKeySequence(Qt::Key_F4));
    Help = NewAction("ヘルプ(&H)", QKeySequence(Qt::Key_F1));
    Version = NewAction("バージョン情報(&A)");
    Print = NewAction("印刷(&P)", QKeySequence(Qt::CTRL | Qt::Key_P));
    PrintPreview = NewAction("印刷プレビュー(&V)", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    PrinterSetting = NewAction("プリンタ設定(&T)");
    PageSetting = NewAction("ページ設定(&S)");
    BackColor = NewAction("背景色(&B)");
    aFont = NewAction("フォント(&F)");
    // Both stay registered with the window and listed in the Options menu, but they are never
    // shown.
    BackColor->setVisible(false);
    aFont->setVisible(false);
    RestoreBackup = NewAction("バックアップから復元(&B)...");
    menu_Close = NewAction("終了(&X)");
    // A hidden, disabled action: it takes neither a click nor its entry's place in the Edit menu.
    menu_Reconvert = NewAction("再変換");
    menu_Reconvert->setVisible(false);
    menu_Reconvert->setEnabled(false);
    // The same QAction under a second name, so the menu entry and the command share one checked
    // state.
    menu_turnback = TurnBack;

    // Both start disabled. UnDoExecute and ReDoExecute keep them in step after each undo or redo.
    UnDo->setEnabled(false);
    ReDo->setEnabled(false);

    // Every shortcut given through NewAction is on this window's action list. The editor gets them
    // as reserved keys, presumably so it passes them on rather than using them itself. An action
    // made after this loop would be left out.
    QList<QKeySequence> keys;
    for (QAction* a : actions())
        if (!a->shortcut().isEmpty()) keys << a->shortcut();
    SynEdit1->SetReservedKeys(keys);
}

// The Edit menu and the context menu begin alike.
void TForm1::AddEditCommands(QMenu* menu) {
    menu->addActions({UnDo, ReDo});
    menu->addSeparator();
    menu->addActions({Find, Replace});
    menu->addSeparator();
    menu->addActions({Cut, Copy, Paste, Delete, SelectAll});
    menu->addSeparator();
    menu->addActions({Date, Time});
}

void TForm1::BuildMenus() {
    // The menus keep the desktop's font, as the status bar does, whatever font the memo uses.
    menuBar()->setFont(QApplication::font());
    QMenu* file = menuBar()->addMenu(kFile);
    file->addAction(ChangeMemo);
    // The five entries are added hidden further down. The "(&F)" here and the popup's "(&H)" give
    // each its own access key among its neighbours.
    menu_FileHistoryMenu = file->addMenu(QStringLiteral("最近使用したファイル(&F)"));
    file->addAction(RestoreBackup);
    file->addSeparator();
    file->addActions({Print, PrintPreview, PrinterSetting});
    file->addSeparator();
    file->addAction(menu_Close);

    QMenu* edit = menuBar()->addMenu(kEdit);
    AddEditCommands(edit);
    // A hidden separator before the hidden Reconvert entry, so the Edit menu ends without a stray
    // line.
    edit->addSeparator()->setVisible(false);
    edit->addAction(menu_Reconvert);

    QMenu* convert = menuBar()->addMenu(kConvert);
    convert->addActions({ToUpper, ToLower, ToZenkaku, ToHankaku, ToHiragana, ToKatakana});

    QMenu* tools = menuBar()->addMenu(kTools);
    tools->addActions({SendMail, AddrList});
    tools->addSeparator();
    tools->addActions({WebSearch, WebSearchSet});
    tools->addSeparator();
    tools->addAction(OpenFolder);

    QMenu* options = menuBar()->addMenu(kOptions);
    options->addActions({BackColor, aFont});
    // Hidden along with BackColor and aFont above it, so the menu opens straight on the wrap
    // command.
    options->addSeparator()->setVisible(false);
    options->addAction(menu_turnback);
    options->addSeparator();
    options->addAction(Setting);

    QMenu* help = menuBar()->addMenu(kHelpMenu);
    help->addAction(Help);
    help->addSeparator();
    help->addAction(Version);

    // The context menu reuses the very same QAction objects, so one enabled or checked state holds
    // in both places.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setFont(QApplication::font());
    AddEditCommands(PopupMenu1);
    PopupMenu1->addSeparator();
    QMenu* popupConvert = PopupMenu1->addMenu(kConvert);
    popupConvert->addActions({ToUpper, ToLower, ToZenkaku, ToHankaku, ToHiragana, ToKatakana});
    PopupMenu1->addSeparator();
    PopupMenu1->addActions({SendMail, AddrList, WebSearch, WebSearchSet, OpenFolder});
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(ChangeMemo);
    popup_FileHistoryMenu = PopupMenu1->addMenu(QStringLiteral("最近使用したファイル(&H)"));
    PopupMenu1->addAction(RestoreBackup);

    // Five history slots in each menu, hidden until filled. Slot i opens entry i + 1, counted from
    // one; the third slot, i = 2, opens entry 3 from either menu.
    for (int i = 0; i < 5; ++i) {
        menu_FileHistory[i] = menu_FileHistoryMenu->addAction(QString());
        popup_FileHistory[i] = popup_FileHistoryMenu->addAction(QString());
        menu_FileHistory[i]->setVisible(false);
        popup_FileHistory[i]->setVisible(false);
        connect(menu_FileHistory[i], &QAction::triggered, this, [this, i] { OpenHistoryEntry(i + 1); });
        connect(popup_FileHistory[i], &QAction::triggered, this, [this, i] { OpenHistoryEntry(i + 1); });
    }

    // With CustomContextMenu the editor reports the click point in its own coordinates.
    // mapToGlobal turns that point into screen coordinates for popup.
    SynEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SynEdit1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(SynEdit1->mapToGlobal(p)); });
}

void TForm1::BuildStatusBar() {
    // The bar keeps the desktop's font whatever font the memo is shown in.
    statusBar()->setFont(QApplication::font());
    // The widths were chosen for the clock in a narrow Windows font; a wider desktop font
    // gets the room its widest texts need.
    const QFontMetrics metrics(statusBar()->font());
    // The sample texts for panels 0 to 3: clock, line and column, selection mode, insert mode. The
    // fifth panel needs none because it stretches.
    const QString widest[4] = {QStringLiteral("0000/00/00(水) 00:00:00"), QStringLiteral("00000行　000桁"),
                               QStringLiteral("矩形選択"), QStringLiteral("上書き")};
    for (int i = 0; i < 5; ++i) {
        StatusPanels[i] = new QLabel(this);
        StatusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        StatusPanels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (i < 4) {
            StatusPanels[i]->setFixedWidth(
                std::max(kPanelWidths[i], metrics.horizontalAdvance(widest[i]) + 8));
            statusBar()->addWidget(StatusPanels[i]);
        } else {
            StatusPanels[i]->setMinimumWidth(kPanelWidths[i]);
            statusBar()->addWidget(StatusPanels[i], 1);  // the last panel takes the rest
        }
    }
    // Notices come and go on the right, past the panels the program always shows.
    NoticePanel = new QLabel(this);
    NoticePanel->setObjectName(QStringLiteral("NoticePanel"));
    NoticePanel->setVisible(false);
    statusBar()->addPermanentWidget(NoticePanel);
    // When the single shot fires, ShowNotice is called with empty text. That hides the notice and
    // brings back panel 4.
    noticeClear_ = new QTimer(this);
    noticeClear_->setSingleShot(true);
    connect(noticeClear_, &QTimer::timeout, this, [this] { ShowNotice({}); });
    statusBar()->setSizeGripEnabled(true);
}

void TForm1::ConnectHandlers() {
    connect(SynEdit1, &SynEdit::Changed, this, &TForm1::SynEdit1Change);
    connect(SynEdit1, &SynEdit::FilesDropped, this, &TForm1::SynEdit1DropFiles);
    connect(SynEdit1, &SynEdit::CharsWithoutCode, this, &TForm1::SynEdit1CharsWithoutCode);
    connect(OutsideChangeTimer, &QTimer::timeout, this, &TForm1::CheckOutsideChange);
    connect(SynEdit1, &SynEdit::TextRefused, this, &TForm1::SynEdit1TextRefused);
    connect(ChangeMemo, &QAction::triggered, this, &TForm1::ChangeMemoExecute);
    connect(RestoreBackup, &QAction::triggered, this, &TForm1::RestoreBackupExecute);
    // The lambda drops the checked flag that triggered carries.
    connect(TurnBack, &QAction::triggered, this, [this] {
        TurnBackExecute();
    });
    connect(menu_Close, &QAction::triggered, this, &TForm1::menu_CloseClick);
    connect(UnDo, &QAction::triggered, this, &TForm1::UnDoExecute);
    connect(ReDo, &QAction::triggered, this, &TForm1::ReDoExecute);
    connect(Cut, &QAction::triggered, SynEdit1, &SynEdit::CutToClipboard);
    connect(Paste, &QAction::triggered, SynEdit1, &SynEdit::PasteFromClipboard);
    connect(Delete, &QAction::triggered, SynEdit1, &SynEdit::ClearSelection);
    connect(SelectAll, &QAction::triggered, SynEdit1, &SynEdit::SelectAllText);
    connect(Copy, &QAction::triggered, this, &TForm1::CopyExecute);
    // Created here, before the two connections that need its address. The form owns it through the
    // unique_ptr.
    findReplace_ = std::make_unique<FindReplaceCommands>(*SynEdit1, this);
    connect(Find, &QAction::triggered, findReplace_.get(), &FindReplaceCommands::FindExecute);
    connect(Replace, &QAction::triggered, findReplace_.get(), &FindReplaceCommands::ReplaceExecute);
    // This runs after BuildMenus, so every menu already exists for ConnectConversions to find.
    ConnectConversions();
    connect(Date, &QAction::triggered, this, &TForm1::DateExecute);
    connect(Time, &QAction::triggered, this, &TForm1::TimeExecute);
    connect(SynEdit1, &SynEdit::Scrolled, this, &TForm1::SynEdit1Scroll);
    connect(AutoBackUpTimer, &QTimer::timeout, this, &TForm1::AutoBackUpTimerTimer);
    // aboutToBlock fires each time the event loop is about to wait for events. That is the idle
    // moment for the conversion and status-bar refresh.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &TForm1::OnIdle);
    // While the editor lays out a large wrapped memo in the background the loop never
    // waits for messages; a change in the editor then brings the refresh a moment later.
    auto* lateIdle = new QTimer(this);
    lateIdle->setSingleShot(true);
    lateIdle->setInterval(50);
    connect(lateIdle, &QTimer::timeout, this, &TForm1::OnIdle);
    // A timer that is already running is not restarted. A burst of editor updates therefore brings
    // one OnIdle at most 50 ms after the first, instead of putting it off for as long as the burst
    // lasts.
    connect(SynEdit1, &QsciScintillaBase::SCN_UPDATEUI, lateIdle, [lateIdle] {
        if (!lateIdle->isActive()) lateIdle->start();
    });
    connect(SynEdit1, &SynEdit::InsertKeyDown, this, &TForm1::ApplySettings);
    connect(SynEdit1, &SynEdit::UriActivated, this,
            [](const QString& target) { ShellOpener::Current().Open(target); });
}

void TForm1::ConnectConversions() {
    const std::pair<QAction*, editing::CharConversion> conversions[] = {
        {ToUpper, editing::CharConversion::ToUpper},       {ToLower, editing::CharConversion::ToLower},
        {ToZenkaku, editing::CharConversion::ToZenkaku},   {ToHankaku, editing::CharConversion::ToHankaku},
        {ToHiragana, editing::CharConversion::ToHiragana}, {ToKatakana, editing::CharConversion::ToKatakana}};
    for (const auto& [action, conversion] : conversions) {
        connect(action, &QAction::triggered, this,
                [this, conversion = conversion] { ConvertSelection(*SynEdit1, conversion); });
        // Disabled until UpdateConversions finds a selection to act on.
        action->setEnabled(false);
    }
    // The update rule runs before a menu opens as well as at idle moments.
    // A menu's commands act on the text the user sees: a composition is committed first.
    for (QMenu* menu : findChildren<QMenu*>()) {
        connect(menu, &QMenu::aboutToShow, this, &TForm1::UpdateConversions);
        connect(menu, &QMenu::aboutToShow, SynEdit1, &SynEdit::FinishComposition);
    }
}

void TForm1::UpdateConversions() {
    // One check decides all six commands, so they are always enabled or disabled together.
    const bool enabled = ConvertEnabled(*SynEdit1);
    for (QAction* action : {ToUpper, ToLower, ToZenkaku, ToHankaku, ToHiragana, ToKatakana})
        action->setEnabled(enabled);
}

void TForm1::UnDoExecute() {
    // After an undo, Redo is enabled as soon as there is something to redo. Undo is only ever
    // disabled here; enabling it again is left to ReDoExecute.
    SynEdit1->Undo();
    if (!SynEdit1->CanUndo()) UnDo->setEnabled(false);
    if (SynEdit1->CanRedo()) ReDo->setEnabled(true);
}

void TForm1::ReDoExecute() {
    // Mirrors UnDoExecute: only Redo can be disabled here, and only Undo enabled.
    SynEdit1->Redo();
    if (!SynEdit1->CanRedo()) ReDo->setEnabled(false);
    if (SynEdit1->CanUndo()) UnDo->setEnabled(true);
}

// Empty text hides the notice. A positive ms schedules its clearing, so ShowNotice(text, 3000)
// stays three seconds. Otherwise any pending clear is stopped and the notice stays until replaced.
void TForm1::ShowNotice(const QString& text, int ms) {
    NoticePanel->setText(text);
    NoticePanel->setVisible(!text.isEmpty());
    // A notice is read whole: it takes the selection panel's place while it shows.
    NoticePanel->setMinimumWidth(text.isEmpty() ? 0 : NoticePanel->sizeHint().width());
    StatusPanels[4]->setVisible(text.isEmpty());
    if (ms > 0 && !text.isEmpty())
        noticeClear_->start(ms);
    else
        noticeClear_->stop();
}
