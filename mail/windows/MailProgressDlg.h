// The modal window shown while a POP3 login or an SMTP send runs: it names the step and
// offers Cancel. The exchange runs from the event loop, so the other windows repaint and
// timers keep firing meanwhile.
#pragma once

#include <QDialog>
#include <QString>

#include "mail/logic/MailExchange.h"

class QEventLoop;
class QLabel;
class QPushButton;
class SocketLineChannel;

class TMailProgressDlg : public QDialog {
    Q_OBJECT

public:
    explicit TMailProgressDlg(QWidget* parent = nullptr);

    // Runs the exchange to its end, showing the window (modal) if it is not shown yet;
    // host is named in the connecting step. True when the exchange succeeded. False as
    // well when the run was cut short from outside (the program ending).
    bool Run(mail::MailExchange& exchange, SocketLineChannel& channel, const QString& host);
    // The Cancel button: the running step fails.
    void CancelRun();
    bool Running() const { return exchange_ != nullptr; }
    // Whether the last run was cut short from outside: the program is ending.
    bool CutShort() const { return cutShort_; }

    static QString StepText(mail::MailStep step, const QString& host);

    QLabel* StepLabel = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void reject() override;  // Esc and the close box cancel, the window stays until the end

private:
    mail::MailExchange* exchange_ = nullptr;
    QEventLoop* loop_ = nullptr;
    bool cutShort_ = false;
};
