// The counting check's chart: passengers in and out since the check began as two step lines, the
// hand tally as dashed step lines with a tick per press, the door-open periods as a band, gaps
// hatched, wraps and resets as marked lines, and the time since the start along the bottom. The
// visible span scrolls with the newest answer; a span of 0 shows the whole check (the report's
// picture). It paints only when asked (DataChanged after an answer, a press or a loss): each
// paint looks at no more than a few points per pixel column, so an hours-long check draws as
// fast as a short one.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

class CountCheck;
class QPainter;

class TCountChart : public QWidget {
    Q_OBJECT

public:
    static constexpr std::int64_t kLiveSpanMs = 5 * 60 * 1000;
    static constexpr std::int64_t kMinSpanMs = 60 * 1000;

    explicit TCountChart(QWidget* parent = nullptr);

    // The check drawn (not owned); nullptr draws an empty chart.
    void SetCheck(const CountCheck* check);
    // Milliseconds of the check shown, ending at its newest record; 0: all of it.
    void SetSpanMs(std::int64_t spanMs);
    std::int64_t SpanMs() const { return spanMs_; }
    // A title before the legend (the door of a check of several); highlighted: framed, the door
    // the hand tally goes to.
    void SetTitle(const QString& title, bool highlighted = false);
    // New data: schedule one repaint (several calls before it runs give one paint).
    void DataChanged();
    // Draws the chart into painter over rect (the widget's own paint and the report's picture).
    void Render(QPainter& painter, const QRect& rect) const;

    QSize sizeHint() const override { return {720, 320}; }
    QSize minimumSizeHint() const override { return {360, 200}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const CountCheck* check_ = nullptr;
    std::int64_t spanMs_ = kLiveSpanMs;
    QString title_;
    bool highlighted_ = false;
};
