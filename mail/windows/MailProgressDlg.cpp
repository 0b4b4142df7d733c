/*
 * Builds the modal progress window, a wrapping step label above a centred Cancel button, and runs
 * one mail exchange inside a nested QEventLoop. Run connects the channel's Progress signal to a
 * relabel of the current step and its Finished signal to quitting the loop. It then attaches and
 * starts the exchange and waits. CancelRun and reject turn the user's cancel into a cancel of the
 * exchange instead of closing the window; the exchange's end then stops the loop. exchange_ and
 * loop_ are set only while Run is inside, which is what Running reports.
 */
#include "mail/windows/MailProgressDlg.h"

#include <QEventLoop>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "mail/windows/MailText.h"
#include "mail/windows/MailWindowLook.h"
#include "mail/windows/SocketLineChannel.h"

TMailProgressDlg::TMailProgressDlg(QWidget* parent) : QDialog(parent) {
    mailwin::SetUpDialog(this, MailText::kSendTitle);
    setModal(true);
    StepLabel = new QLabel(this);
    StepLabel->setObjectName(QStringLiteral("StepLabel"));
    // The label is at least 320 pixels or 48 average characters wide, whichever is wider, so long
    // step texts wrap instead of widening the window.
    StepLabel->setMinimumWidth(std::max(320, StepLabel->fontMetrics().averageCharWidth() * 48));
    StepLabel->setWordWrap(true);
    CancelBtn = new QPushButton(MailText::kCancel, this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(CancelBtn, &QPushButton::clicked, this, &TMailProgressDlg::CancelRun);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CancelBtn);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(16);
    layout->addWidget(StepLabel);
    layout->addLayout(buttons);
    // The size is fixed to the hint computed here, so later label texts cannot resize the window.
    setFixedSize(sizeHint());
}

// Pairs of steps share a text: the POP STLS and TLS steps, the SMTP hello and reset steps, and the
// SMTP STARTTLS and TLS steps. Idle, Done and any value not listed fall through to the closing
// text.
QString TMailProgressDlg::StepText(mail::MailStep step, const QString& host) {
    using mail::MailStep;
    switch (step) {
        case MailStep::PopConnect: return MailText::kPopConnecting.arg(host);
        case MailStep::PopGreeting: return MailText::kPopGreeting;
        case MailStep::PopLogin: return MailText::kPopLogin;
        case MailStep::PopStls:
        case MailStep::PopTls: return MailText::kPopTls;
        case MailStep::SmtpConnect: return MailText::kSmtpConnecting.arg(host);
        case MailStep::SmtpGreeting: return MailText::kSmtpGreeting;
        case MailStep::SmtpHello:
        case MailStep::SmtpReset: return MailText::kSmtpHello;
        case MailStep::SmtpStartTls:
        case MailStep::SmtpTls: return MailText::kSmtpTls;
        case MailStep::SmtpAuth: return MailText::kSmtpAuth;
        case MailStep::SmtpMailFrom: return MailText::kSmtpFrom;
        case MailStep::SmtpRcptTo: return MailText::kSmtpTo;
        case MailStep::SmtpData: return MailText::kSmtpData;
        case MailStep::SmtpText: return MailText::kSmtpText;
        case MailStep::Idle:
        case MailStep::Done: break;
    }
    return MailText::kClosing;
}

bool TMailProgressDlg::Run(mail::MailExchange& exchange, SocketLineChannel& channel,
                           const QString& host) {
    QEventLoop loop;
    exchange_ = &exchange;
    loop_ = &loop;
    bool finished = false;
    // The lambdas capture locals by reference. That holds because both connections are removed
    // before Run returns.
    auto showStep = [&] { StepLabel->setText(StepText(exchange.Step(), host)); };
    QMetaObject::Connection progress = connect(&channel, &SocketLineChannel::Progress, this, showStep);
    QMetaObject::Connection end = connect(&channel, &SocketLineChannel::Finished, this, [&] {
        finished = true;
        loop.quit();
    });
    // Re-enabled because CancelRun disables the button during an earlier run.
    CancelBtn->setEnabled(true);
    channel.Attach(&exchange);
    exchange.Start();
    // Shows the first step at once instead of waiting for the first Progress signal.
    showStep();
    if (!isVisible()) show();  // modal: the other windows take no input meanwhile
    // Finished may already have fired during Start. Entering exec after that would wait for a quit
    // that never comes.
    if (!finished) loop.exec();
    // The loop can end without Finished only when something else quit it; that case is recorded
    // for CutShort.
    cutShort_ = !finished;
    if (!exchange.Finished()) exchange.Cancel();  // the loop was ended from outside
    disconnect(progress);
    disconnect(end);
    exchange_ = nullptr;
    loop_ = nullptr;
    // A user cancel ends with finished true but Succeeded false, so the result is false while
    // CutShort stays false.
    return finished && exchange.Succeeded();
}

void TMailProgressDlg::CancelRun() {
    // Does nothing when idle or already finished. The label shows the closing text until Finished
    // ends the loop.
    if (!exchange_ || exchange_->Finished()) return;
    CancelBtn->setEnabled(false);
    exchange_->Cancel();
    StepLabel->setText(MailText::kClosing);
}

void TMailProgressDlg::reject() {
    // Esc or the close box during a run cancels the exchange and leaves the window open.
    if (Running()) CancelRun();
    else QDialog::reject();
}
