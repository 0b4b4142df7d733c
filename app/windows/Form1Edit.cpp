// Edit commands that need the window, the status bar and its idle-time refresh.
#include <QAction>
#include <QLocale>
#include <QResizeEvent>
#include <QStatusBar>
#include <QTimer>

#include "app/windows/Unit1.h"
#include "editing/logic/CharNotice.h"
#include "editing/logic/DateTimeText.h"
#include "editing/logic/SelectionCount.h"
#include "platform/logic/Cp932.h"
#include "platform/windows/SynEdit.h"

namespace {

editing::ClockReading Reading(const QDateTime& t) {
    return {t.date().year(), t.date().month(), t.date().day(),
            t.time().hour(), t.time().minute(), t.time().second()};
}

std::string ToSjis(const QString& text) {
    return cp932::encodeExternal(text.toUtf8().toStdString());
}

// The hour's shape, the separator and the AM/PM place come from the short time format:
// Qt's long formats spell the units out in some locales (Japanese "H時mm分ss秒").
editing::TimeShape LocaleTimeShape(const QLocale& locale) {
    return editing::ShapeOfTimeFormat(locale.timeFormat(QLocale::ShortFormat).toStdString());
}

}  // namespace

void TForm1::CopyExecute() {
    // The caret goes to the end of what was copied and nothing stays selected, also for
    // a selection made backwards; with nothing selected the clipboard is left alone.
    if (!SynEdit1->SelAvail()) return;
    long long start = SynEdit1->SelStart();
    long long length = SynEdit1->SelLength();
    SynEdit1->CopyToClipboard();
    SynEdit1->SetSelLength(0);
    SynEdit1->SetSelStart(start + length);
}

void TForm1::DateExecute() {
    QString text = QLocale().toString(Now().date(), QLocale::ShortFormat);
    SynEdit1->SetSelTextExternal(ToSjis(text));
}

void TForm1::TimeExecute() {
    QLocale locale;
    std::string text = editing::TimeText(Reading(Now()), LocaleTimeShape(locale),
                                         locale.amText().toStdString(),
                                         locale.pmText().toStdString());
    SynEdit1->SetSelTextExternal(ToSjis(QString::fromStdString(text)));
}

void TForm1::OnIdle() {
    if (!isVisible() || !isEnabled()) return;
    UpdateConversions();
    UpDateStatusBarUpdate();
}

QString TForm1::SelectionPanel() {
    // The count reads the selection; it is worked out again only when the text or the
    // selection changed since the last idle moment, and from the difference alone when
    // the selection grew or shrank at one end.
    PanelCache key;
    key.change = SynEdit1->ChangeCounter();
    key.extent = SynEdit1->Extent();
    key.countMultiByte = Settings.CountMultiByte;
    PanelCache& c = selectionPanel_;
    const bool sameText = c.change == key.change && c.countMultiByte == key.countMultiByte;
    if (sameText && c.extent == key.extent) return c.text;
    std::optional<SelectionStep> step;
    if (sameText) step = SynEdit1->StepFrom(c.extent);
    if (step) {
        const int sign = step->grew ? 1 : -1;
        key.bytes = c.bytes + sign * static_cast<long long>(step->stretch.size());
        key.units = c.units + sign * editing::StretchUnits(step->before, step->stretch, step->after,
                                                           key.countMultiByte);
    } else if (SynEdit1->SelAvail()) {
        const std::string selected = SynEdit1->SelText();
        editing::SelectionCounter counter(key.countMultiByte);
        counter.Feed(selected);
        key.bytes = static_cast<long long>(selected.size());
        key.units = counter.Units();
    }
    if (key.bytes > 0)
        key.text = QString::fromStdString(editing::SelectionCountText(
            editing::CountOfUnits(key.units, key.countMultiByte), key.countMultiByte));
    c = key;
    return c.text;
}

void TForm1::UpDateStatusBarUpdate() {
    StatusPanels[1]->setText(QStringLiteral("%1行　%2桁").arg(SynEdit1->CaretY()).arg(SynEdit1->CaretX()));
    StatusPanels[3]->setText(SynEdit1->InsertMode() ? QStringLiteral("挿入") : QStringLiteral("上書き"));
    StatusPanels[2]->setText(Settings.ColumnSelect ? QStringLiteral("矩形選択") : QStringLiteral("通常選択"));
    StatusPanels[0]->setText(ClockPanel());
    if (backupUnderWay_)
        selectionPanelDue_ = true;
    else
        StatusPanels[4]->setText(SelectionPanel());
}

QString TForm1::ClockPanel() {
    QLocale locale;
    const QDateTime now = Now();  // one reading: weekday and time must agree at midnight
    return QString::fromStdString(editing::ClockText(
        Reading(now), editing::DateSeparatorOf(locale.dateFormat(QLocale::ShortFormat).toStdString()),
        LocaleTimeShape(locale).separator,
        locale.dayName(now.date().dayOfWeek(), QLocale::ShortFormat).toStdString()));
}

namespace {

// Just after the system clock's next full second.
int MsToNextSecond() { return 1000 - QTime::currentTime().msec() + 2; }

}  // namespace

void TForm1::StartClock() {
    ClockTimer = new QTimer(this);
    ClockTimer->setSingleShot(true);
    ClockTimer->setTimerType(Qt::PreciseTimer);
    connect(ClockTimer, &QTimer::timeout, this, &TForm1::ClockTimerTimer);
    ClockTimer->start(MsToNextSecond());
}

void TForm1::ClockTimerTimer() {
    if (isVisible()) StatusPanels[0]->setText(ClockPanel());
    ClockTimer->start(MsToNextSecond());
}

void TForm1::SynEdit1CharsWithoutCode(const std::vector<char32_t>& chars) {
    ShowNotice(QString::fromStdString(editing::CharsWithoutCodeNotice(chars)));
}

void TForm1::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    FormResize();
}

void TForm1::FormResize() {
    if (!Settings.WordWrap && SynEdit1) SynEdit1->viewport()->update();
}

void TForm1::SynEdit1Scroll() {
    if (!Settings.WordWrap) SynEdit1->viewport()->update();
}
