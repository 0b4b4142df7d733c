#include "shell/windows/VersionInfoWindow.h"
#include "platform/windows/DialogWindow.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/windows/ShellOpen.h"
#include "shell/windows/ProgramIcon.h"

const QString TAboutBox::kMakerPage = QStringLiteral("https://quillora.example/");

namespace {

constexpr int kClientWidth = 298;
constexpr int kClientHeight = 171;

QLabel* TextLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    // A fixed border with the close box only.
    UseDialogWindowFlags(this);
    setFont(DialogFont(12));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);  // Enter; Esc rejects the dialog, the box's cancel
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(BuildPanel(), 1);
    layout->addLayout(buttons);

    // The box's designed client size, grown only where the desktop's fonts need more.
    const QSize hint = layout->totalSizeHint();
    setFixedSize(std::max(kClientWidth, hint.width()), std::max(kClientHeight, hint.height()));
}

// A raised panel inside a sunken one: the double bevel of the box.
QFrame* TAboutBox::BuildPanel() {
    auto* outer = new QFrame(this);
    outer->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* outerLayout = new QVBoxLayout(outer);
    outerLayout->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QFrame(outer);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    outerLayout->addWidget(Panel1);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setPixmap(ProgramIconPixmap(64));
    ProgramIcon->setFixedSize(64, 64);
    ProductName = TextLabel(QStringLiteral("Quillora"), Panel1);
    ProductName->setFont(DialogFont(16));
    Version = TextLabel(QStringLiteral("Version 1.18"), Panel1);
    LastUpdate = TextLabel(QStringLiteral("Last Update : 2004/12/27"), Panel1);
    Comments = TextLabel(QStringLiteral("Copyright (C) Quillora 開発チーム"), Panel1);
    // Underlined in the desktop's link colour; the click is ours, not the label's.
    Label2 = new QLabel(Panel1);
    Label2->setTextFormat(Qt::RichText);
    Label2->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(kMakerPage.toHtmlEscaped()));
    Label2->setOpenExternalLinks(false);
    Label2->setCursor(Qt::PointingHandCursor);
    connect(Label2, &QLabel::linkActivated, this, [this] { Label2Click(); });

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(ProgramIcon);
    top->addWidget(ProductName);
    top->addStretch();

    auto* layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(2);
    layout->addLayout(top);
    layout->addSpacing(4);
    for (QLabel* line : {Version, LastUpdate, Comments, Label2}) {
        auto* row = new QHBoxLayout;
        row->addWidget(line);
        row->addStretch();  // a label no wider than its text, so only the text is the link
        layout->addLayout(row);
    }
    layout->addStretch();
    return outer;
}

// What the browser makes of the page is not looked at.
void TAboutBox::Label2Click() { ShellOpener::Current().Open(kMakerPage); }
