// Runs one mail exchange behind the progress window over a real socket, for the socket
// tests, and records what the window showed.
#pragma once

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <vector>

#include "mail/tests/windows/MailTestSupport.h"
#include "mail/windows/MailProgressDlg.h"
#include "mail/windows/SocketLineChannel.h"

namespace mailtest {

struct Outcome {
    bool ok = false;
    mail::MailStep failedAt = mail::MailStep::Idle;
    mail::MailFailure why = mail::MailFailure::None;
    std::vector<mail::MailStep> steps;
    QStringList shown;  // the progress window's texts, in order
    qint64 ms = 0;
};

inline Outcome RunExchange(mail::MailExchange& exchange, SocketLineChannel& channel,
                           const std::function<void(TMailProgressDlg&)>& during = {}) {
    TMailProgressDlg progress;
    Outcome outcome;
    QObject::connect(&channel, &SocketLineChannel::Progress, [&] {
        if (outcome.steps.empty() || outcome.steps.back() != exchange.Step())
            outcome.steps.push_back(exchange.Step());
        if (outcome.shown.isEmpty() || outcome.shown.back() != progress.StepLabel->text())
            outcome.shown << progress.StepLabel->text();
    });
    if (during) during(progress);
    QElapsedTimer clock;
    clock.start();
    outcome.ok = progress.Run(exchange, channel, QStringLiteral("127.0.0.1"));
    outcome.ms = clock.elapsed();
    outcome.failedAt = exchange.FailedStep();
    outcome.why = exchange.Failure();
    progress.hide();
    return outcome;
}

// Runs the exchange and presses Cancel 100 ms after the progress window shows;
// *shownStep gets the step the window named then.
inline Outcome RunAndCancel(mail::MailExchange& exchange, SocketLineChannel& channel,
                            QString* shownStep) {
    return RunExchange(exchange, channel, [&](TMailProgressDlg& progress) {
        WhenShown(&progress, [&progress, shownStep] {
            QTimer::singleShot(100, &progress, [&progress, shownStep] {
                *shownStep = progress.StepLabel->text();
                progress.CancelBtn->click();
            });
        });
    });
}

}  // namespace mailtest
