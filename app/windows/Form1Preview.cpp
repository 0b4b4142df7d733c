// The print preview inside the main window: the panels of both views, the preview's
// toolbar and status bar, its commands and the switch between the views.
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/windows/Unit1.h"
#include "platform/windows/SynEdit.h"
#include "printing/logic/PreviewRules.h"
#include "printing/windows/SynEditPrint.h"
#include "printing/windows/SynEditPrintPreview.h"
#include "printing/windows/Unit6.h"
#include "platform/windows/DialogWindow.h"

namespace {

constexpr int kToolbarHeight = 57;

struct ToolButton {
    QAction* TForm1::*command;
    const char* caption;
    int left, top, width, height;
};

// The toolbar's two rows; the buttons show their own captions, not their commands'.
const ToolButton kToolButtons[] = {
    {&TForm1::Print, "印刷(&P)", 4, 8, 80, 20},
    {&TForm1::PrinterSetting, "プリンタ設定(&T)", 92, 8, 90, 21},
    {&TForm1::NextPage, "次頁(&N)", 192, 8, 60, 20},
    {&TForm1::ZoomIn, "拡大(&I)", 260, 8, 60, 20},
    {&TForm1::Range, "幅(&R)", 328, 8, 60, 20},
    {&TForm1::PreviewClose, "閉じる(&C)", 396, 8, 80, 20},
    {&TForm1::PageSetting, "ページ設定(&S)", 92, 32, 90, 21},
    {&TForm1::PreviewPage, "前頁(&V)", 192, 32, 60, 20},
    {&TForm1::ZoomOut, "縮小(&O)", 260, 32, 60, 20},
    {&TForm1::Whole, "全体(&W)", 328, 32, 60, 20},
};

}  // namespace

// The editor's panel, and the preview's toolbar, view panel and status bar, hidden until
// the preview is shown. Called while the window is built, in place of the editor alone.
void TForm1::BuildPrintPanels() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Panel2 = new QWidget(central);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(kToolbarHeight);
    Panel2->setFont(DialogFont());
    Panel1 = new QWidget(central);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* editorLayout = new QVBoxLayout(Panel1);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    editorLayout->addWidget(SynEdit1);
    Panel3 = new QWidget(central);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    StatusBar2 = new QStatusBar(central);
    StatusBar2->setFont(QApplication::font());
    StatusBar2->setSizeGripEnabled(false);
    const QFontMetrics metrics(StatusBar2->font());
    const int widths[2] = {
        std::max(100, metrics.horizontalAdvance(QStringLiteral("ページ ： 00000 / 00000")) + 8), 50};
    for (int i = 0; i < 2; ++i) {
        StatusBar2Panels[i] = new QLabel(StatusBar2);
        StatusBar2Panels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        StatusBar2Panels[i]->setFixedWidth(widths[i]);
        StatusBar2->addWidget(StatusBar2Panels[i]);
    }
    layout->addWidget(Panel2);
    layout->addWidget(Panel1, 1);
    layout->addWidget(Panel3, 1);
    layout->addWidget(StatusBar2);
    Panel2->hide();
    Panel3->hide();
    StatusBar2->hide();
    setCentralWidget(central);
}

// The print component, the preview view, the preview's commands and the page setup
// dialog; built last, once the window and its settings stand.
void TForm1::BuildPrintComponents() {
    Printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    // The margins are measured from the paper's edges. Without any printer Qt lays the
    // pages out on the paper of a PDF file, which the print dialog offers to write.
    Printer->setFullPage(true);
    SynEditPrint1 = std::make_shared<SynEditPrint>();
    SynEditPrintPreview1 = new SynEditPrintPreview(SynEditPrint1, Printer, Panel3);
    auto* viewLayout = new QVBoxLayout(Panel3);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    viewLayout->addWidget(SynEditPrintPreview1);

    // Reached through the toolbar's buttons only: no keys, so not the window's actions.
    auto command = [this](const char* caption) { return new QAction(QString::fromUtf8(caption), this); };
    NextPage = command("次頁(&N)");
    PreviewPage = command("前ページ(&V)");
    ZoomIn = command("拡大(&I)");
    ZoomOut = command("縮小(&O)");
    Range = command("幅(&R)");
    Whole = command("全体(&W)");
    PreviewClose = command("閉じる(&C)");
    PrintPreviewStatus = command("");
    BuildPreviewToolbar();
    ConnectPreviewCommands();
    PageSettingDlg = new TPageSettingDlg(this);
}

void TForm1::BuildPreviewToolbar() {
    QPushButton* printButton = nullptr;
    for (const ToolButton& b : kToolButtons) {
        QAction* command = this->*b.command;
        auto* button = new QPushButton(QString::fromUtf8(b.caption), Panel2);
        button->setGeometry(b.left, b.top, b.width, b.height);
        button->setAutoDefault(false);
        button->setEnabled(command->isEnabled());
        connect(button, &QPushButton::clicked, command, &QAction::trigger);
        connect(command, &QAction::changed, button,
                [button, command] { button->setEnabled(command->isEnabled()); });
        if (command == Print) printButton = button;
    }
    // Enter presses the focused toolbar button, else the print button; Esc closes. Both
    // live on the toolbar, so they act only while the preview is shown.
    auto pressDefault = [this, printButton] {
        auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        (focused && focused->parentWidget() == Panel2 ? focused : printButton)->click();
    };
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* enter = new QShortcut(QKeySequence(key), Panel2);
        connect(enter, &QShortcut::activated, this, pressDefault);
    }
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), Panel2);
    connect(escape, &QShortcut::activated, PreviewClose, &QAction::trigger);
}

void TForm1::ConnectPreviewCommands() {
    using namespace printing;
    SynEditPrintPreview* view = SynEditPrintPreview1;
    connect(Print, &QAction::triggered, this, &TForm1::PrintExecute);
    connect(PrintPreview, &QAction::triggered, this, &TForm1::PrintPreviewExecute);
    connect(PrinterSetting, &QAction::triggered, this, &TForm1::PrinterSettingExecute);
    connect(PageSetting, &QAction::triggered, this, &TForm1::PageSettingExecute);
    connect(PreviewClose, &QAction::triggered, this, &TForm1::PreviewCloseExecute);
    connect(NextPage, &QAction::triggered, view, &SynEditPrintPreview::NextPage);
    connect(PreviewPage, &QAction::triggered, view, &SynEditPrintPreview::PreviousPage);
    connect(Range, &QAction::triggered, view, [view] { view->SetScaleMode(pscPageWidth); });
    connect(Whole, &QAction::triggered, view, [view] { view->SetScaleMode(pscWholePage); });
    connect(ZoomIn, &QAction::triggered, view, [view] {
        view->SetScalePercent(printing::ZoomIn({view->ScaleMode(), view->ScalePercent()}).percent);
    });
    connect(ZoomOut, &QAction::triggered, view, [view] {
        view->SetScalePercent(printing::ZoomOut({view->ScaleMode(), view->ScalePercent()}).percent);
    });
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &TForm1::PreviewIdle);
}

bool TForm1::PreviewShown() const {
    return Panel1->isHidden() && !Panel2->isHidden() && !Panel3->isHidden();
}

void TForm1::PrintPreviewExecute() {
    SynEditPrint1->Settings.Colors = true;
    TakeEditor();
    if (!Panel1->isHidden()) {
        menuBar()->hide();  // detached: no menu bar, the commands' keys stay with the window
        Panel1->hide();
    }
    if (Panel2->isHidden()) Panel2->show();
    if (Panel3->isHidden()) Panel3->show();
    if (StatusBar2->isHidden()) {
        statusBar()->hide();
        StatusBar2->show();
    }
    RefreshPreview();
    SynEditPrintPreview1->FirstPage();
    SynEditPrintPreview1->setFocus();
}

void TForm1::RefreshPreview() {
    SynEditPrint1->Settings.Wrap = true;
    try {
        SynEditPrintPreview1->UpdatePreview();
    } catch (const std::exception&) {
        // Not shown: the same layout without wrapping is tried once; its error is.
        SynEditPrint1->Settings.Wrap = false;
        SynEditPrintPreview1->UpdatePreview();
    }
}

void TForm1::PreviewCloseExecute() {
    ApplySettings();  // also gives the editor back its own font after a page setup
    StatusBar2->hide();
    statusBar()->show();
    Panel3->hide();
    Panel2->hide();
    menuBar()->show();
    Panel1->show();
    SynEdit1->setFocus();
}

void TForm1::PreviewIdle() {
    if (!isVisible() || !isEnabled() || !PreviewShown()) return;
    NextPageUpdate();
    PreviewPageUpdate();
    PrintPreviewStatusUpdate();
}

void TForm1::NextPageUpdate() {
    NextPage->setEnabled(printing::NextPageEnabled(SynEditPrintPreview1->PageNumber(),
                                                   SynEditPrintPreview1->PageCount()));
}

void TForm1::PreviewPageUpdate() {
    PreviewPage->setEnabled(printing::PreviousPageEnabled(SynEditPrintPreview1->PageNumber()));
}

void TForm1::PrintPreviewStatusUpdate() {
    if (!PreviewShown()) return;
    StatusBar2Panels[0]->setText(QString::fromStdString(printing::PageCounterText(
        SynEditPrintPreview1->PageNumber(), SynEditPrintPreview1->PageCount())));
}

void TForm1::wheelEvent(QWheelEvent* e) {
    FormMouseWheel(e->modifiers(), e->angleDelta().y(), e->position().toPoint());
    QMainWindow::wheelEvent(e);  // left unhandled: the default processing goes on
}

void TForm1::FormMouseWheel(Qt::KeyboardModifiers, int wheelDelta, const QPoint&) {
    if (!PreviewShown()) return;
    SynEditPrintPreview1->LineScroll(wheelDelta > 0);  // one step, whatever the delta
}
