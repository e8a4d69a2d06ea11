/*
 * Draws a count check as step lines over time, with the sensor's in and out counts, the hand
 * tally, door-open bands, gaps and wrap or reset marks. The setters only store state and ask for a
 * repaint; paintEvent then hands the work to Render, which reads the check afresh through check_,
 * so the widget keeps no copy of the data. Render first settles the time and count ranges in a
 * Scale, and everything drawn in the plot takes its position from that. Bands and gaps are painted
 * before the lines so that they lie behind them, and the frame and legend come last, after the
 * clip is lifted.
 */
#include "TCountChart.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <vector>

#include "CountCheck.h"

namespace {

// The plot and the legend share these colours, so a change here keeps both in agreement.
const QColor kInColour(0x1D, 0x5E, 0xA2);   // the window's blue
const QColor kOutColour(0xC6, 0x63, 0x00);  // the door status brown
const QColor kDoorBand(0xE3, 0xF2, 0xE1);
const QColor kGapColour(0x90, 0x90, 0x90);
const QColor kMarkColour(0xB0, 0x00, 0x20);
const QColor kGrid(0xE6, 0xE6, 0xE6);

// A step of the time axis that gives ticks at least minMs apart.
std::int64_t TimeStep(std::int64_t minMs) {
    // Must stay in ascending order, since the first entry that is large enough wins: minMs 6600
    // passes over 5000 and gives 10000.
    static const std::int64_t steps[] = {1000,    2000,    5000,     10000,    15000,   30000,
                                         60000,   120000,  300000,   600000,   900000,  1800000,
                                         3600000, 7200000, 10800000, 21600000, 43200000};
    for (const std::int64_t s : steps) {
        if (s >= minMs) {
            return s;
        }
    }
    // Beyond twelve hours the step is one day, even when minMs asks for more.
    return 86400000;
}

// A count step of 1, 2, 5, 10, 20, 50, ... that gives at most `lines` grid lines up to top.
long long CountStepFor(long long top, int lines) {
    long long step = 1;
    for (int i = 0; top / step > lines; ++i) {
        // The step from 2 to 5 has no whole factor, so it is multiplied by 5 here and halved
        // below: 2 -> 10 -> 5. The product is always even, so the halving loses nothing.
        step *= (i % 3 == 1) ? 5 : 2;  // 1 -> 2 -> 5 -> 10 -> 20 -> 50 ...
        if (i % 3 == 1) {
            step /= 2;
        }
    }
    return step;
}

// Part seconds are cut off, and hours appear only from 3600 s on: 65000 gives 1:05, 3725000 gives
// 1:02:05.
QString TimeText(std::int64_t ms) {
    const std::int64_t s = ms / 1000;
    if (s >= 3600) {
        return QStringLiteral("%1:%2:%3")
            .arg(s / 3600)
            .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
            .arg(s % 60, 2, 10, QLatin1Char('0'));
    }
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

// Maps check time and counts into the plot rectangle.
struct Scale {
    // X and Y divide by t1 - t0 and by top, so t1 must lie above t0 and top above zero before
    // either is called.
    QRectF plot;
    std::int64_t t0 = 0;
    std::int64_t t1 = 1;
    long long top = 1;
    double X(std::int64_t ms) const {
        // Not limited to the plot: a time outside t0..t1 gives an x outside it, which callers
        // clamp, skip or leave to the clip.
        return plot.left() + plot.width() * double(ms - t0) / double(t1 - t0);
    }
    double Y(long long count) const {
        return plot.bottom() - plot.height() * double(count) / double(top);
    }
};

// A step line through (time, value) points that only ever rise: per pixel column only the last
// value is kept, so the polygon has at most two points per column.
class StepLine {
public:
    // Keeps a reference, so the Scale must outlive the line and be complete before the first Add.
    explicit StepLine(const Scale& s) : s_(s) {}
    void Add(std::int64_t ms, long long value) {
        // Points older than the view are pulled onto the left edge, so the line enters at the
        // count already reached. Calls must come in time order.
        AddAtX(std::max(s_.plot.left(), s_.X(ms)), value);
    }
    void AddAtX(double x, long long value) {
        const double y = s_.Y(value);
        if (points_.isEmpty()) {
            points_ << QPointF(x, y);
        } else if (y == lastY_) {
            // No point is needed while the height stays the same; the next riser or Finish draws
            // the level stretch.
            return;
        } else if (static_cast<int>(x) == column_ && points_.size() >= 2) {
            // The size test protects the starting point: a second value in the first column still
            // adds a riser, and only later ones move that riser's end.
            points_.last().setY(y);  // same column: the riser just gets taller
        } else {
            // Two points make the step: along at the old height to x, then straight to the new
            // one.
            points_ << QPointF(x, lastY_) << QPointF(x, y);
        }
        column_ = static_cast<int>(x);
        lastY_ = y;
    }
    // Carries the line on to x at its last height.
    QPolygonF Finish(double x) {
        // An empty line stays empty and draws nothing. The max keeps the end from running back
        // when x lies left of the last point.
        if (!points_.isEmpty()) {
            points_ << QPointF(std::max(x, points_.last().x()), lastY_);
        }
        return points_;
    }

private:
    const Scale& s_;
    QPolygonF points_;
    int column_ = -1;
    double lastY_ = 0;
};

}  // namespace

TCountChart::TCountChart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CountChart"));
    // Qt no longer clears the background before painting, so Render has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TCountChart::SetCheck(const CountCheck* check) {
    // Only the pointer is kept: the check must stay alive until another one or null is set. Null
    // draws an empty grid.
    check_ = check;
    update();
}

void TCountChart::SetSpanMs(std::int64_t spanMs) {
    // Zero or less shows the whole check from its start instead of a scrolling window.
    spanMs_ = spanMs;
    update();
}

void TCountChart::DataChanged() {
    // The data is read when the paint event comes, so several calls before it cost one repaint.
    update();
}

void TCountChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Render(painter, rect());
}

void TCountChart::SetTitle(const QString& title, bool highlighted) {
    if (title != title_ || highlighted != highlighted_) {
        title_ = title;
        highlighted_ = highlighted;
        update();
    }
}

// Works from the given painter and rectangle, not the widget's own size, and changes no state.
void TCountChart::Render(QPainter& p, const QRect& rect) const {
    p.fillRect(rect, Qt::white);
    const QFontMetrics fm = p.fontMetrics();
    const int legendHeight = fm.height() + 6;
    const int left = fm.horizontalAdvance(QStringLiteral("00000")) + 10;
    Scale s;
    s.plot = QRectF(rect.left() + left, rect.top() + legendHeight + 4,
                    std::max(10, rect.width() - left -
                                     fm.horizontalAdvance(QStringLiteral("0:00:00")) / 2 - 10),
                    std::max(10, rect.height() - legendHeight - fm.height() - 14));

    const std::int64_t last = check_ != nullptr ? check_->LastMs() : 0;
    if (spanMs_ > 0) {
        // A young check fills the width; from spanMs_ on the axis scrolls.
        const std::int64_t span = std::clamp<std::int64_t>(
            last + last / 10, std::min<std::int64_t>(kMinSpanMs, spanMs_), spanMs_);
        // With spanMs_ 60000, a check at 58000 has span 60000 and shows 0..60000; at 90000 it
        // shows 30000..90000. The inner min keeps the lower bound of the clamp from exceeding the
        // upper one, which std::clamp requires.
        s.t1 = std::max(last, span);
        s.t0 = s.t1 - span;
    } else {
        s.t0 = 0;
        // At least ten seconds, so an empty check still has an axis of non-zero length.
        s.t1 = std::max<std::int64_t>(last, 10000);
    }

    // Samples from the last one before the view (the lines enter from the left edge).
    std::size_t first = 0;
    std::size_t end = 0;
    long long top = 5;
    if (check_ != nullptr) {
        const auto& samples = check_->Samples();
        end = samples.size();
        first = check_->FirstSampleAt(s.t0);
        // The index is unsigned, so stepping back from 0 would wrap around.
        first = first > 0 ? first - 1 : 0;
        if (end > 0) {
            // The last sample stands for the highest count, which relies on the counts never
            // falling. It covers the whole check, not just the view.
            top = std::max({top, samples.back().in, samples.back().out});
        }
        top = std::max({top, check_->ManualIn(), check_->ManualOut()});
    }
    const long long countStep = CountStepFor(top, 6);
    // Rounds up to the grid line above the highest count, leaving headroom: top 5 with step 1
    // gives 6, top 70 with step 20 gives 80.
    s.top = (top / countStep + 1) * countStep;

    // Grid and axes.
    p.setPen(kGrid);
    p.setFont(p.font());
    const QColor axisText(0x50, 0x50, 0x50);
    for (long long c = 0; c <= s.top; c += countStep) {
        const double y = s.Y(c);
        p.setPen(kGrid);
        p.drawLine(QPointF(s.plot.left(), y), QPointF(s.plot.right(), y));
        p.setPen(axisText);
        p.drawText(QRectF(rect.left(), y - fm.height() / 2.0, left - 6, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, QString::number(c));
    }
    // The time that one label plus 16 pixels covers, so neighbouring labels cannot touch: 60000 ms
    // over 600 pixels with a 50 pixel label gives 6600, hence ticks every 10 s.
    const std::int64_t minTickMs = (s.t1 - s.t0) *
                                   (fm.horizontalAdvance(QStringLiteral("00:00:00")) + 16) /
                                   std::max<std::int64_t>(1, std::int64_t(s.plot.width()));
    const std::int64_t tick = TimeStep(minTickMs);
    // Starts at the first multiple of tick not before t0 (31000 with tick 10000 gives 40000), so
    // labels keep to round times while the axis scrolls.
    for (std::int64_t t = (s.t0 + tick - 1) / tick * tick; t <= s.t1; t += tick) {
        const double x = s.X(t);
        p.setPen(kGrid);
        p.drawLine(QPointF(x, s.plot.top()), QPointF(x, s.plot.bottom()));
        p.setPen(axisText);
        p.drawText(QRectF(x - 40, s.plot.bottom() + 2, 80, fm.height()), Qt::AlignCenter,
                   TimeText(t));
    }

    p.save();
    // Keeps whatever reaches beyond the view off the axis labels; the extra pixel leaves room for
    // lines on the plot's edge.
    p.setClipRect(s.plot.adjusted(-1, -1, 1, 1));
    if (check_ != nullptr) {
        const auto& samples = check_->Samples();
        // Door open: the runs in view, those less than a pixel apart drawn as one band.
        const auto& runs = check_->DoorRuns();
        double bandFrom = -1;
        double bandTo = -1;
        // A negative bandFrom means no band is pending. A very short opening is still drawn one
        // pixel wide.
        const auto flushBand = [&] {
            if (bandFrom >= 0) {
                p.fillRect(QRectF(bandFrom, s.plot.top(), std::max(1.0, bandTo - bandFrom),
                                  s.plot.height()),
                           kDoorBand);
            }
        };
        for (std::size_t i = check_->FirstDoorRunAt(s.t0); i < runs.size(); ++i) {
            const double from = std::max(s.plot.left(), s.X(runs[i].fromMs));
            const double to = s.X(runs[i].toMs);
            // A band ending at 120.0 takes in a run starting at 120.6, while one starting at 121.5
            // begins a new band.
            if (bandFrom >= 0 && from - bandTo < 1.0) {
                bandTo = to;
                continue;
            }
            flushBand();
            bandFrom = from;
            bandTo = to;
        }
        // The loop paints a band only when the next one starts, so the last is still pending here.
        flushBand();

        // Gaps: hatched.
        const QBrush hatch(kGapColour, Qt::BDiagPattern);
        const auto drawGap = [&](std::int64_t from, std::int64_t to) {
            if (to < s.t0 || from > s.t1) {
                return;
            }
            const QRectF r(s.X(from), s.plot.top(), std::max(2.0, s.X(to) - s.X(from)),
                           s.plot.height());
            p.fillRect(r, hatch);
            p.setPen(QPen(kGapColour, 1, Qt::DashLine));
            p.drawLine(r.topLeft(), r.bottomLeft());
            p.drawLine(r.topRight(), r.bottomRight());
        };
        for (const CheckGap& g : check_->Gaps()) {
            drawGap(g.fromMs, g.toMs);
        }
        // A gap not yet closed has no end of its own and is drawn up to the latest time of the
        // check.
        if (const auto open = check_->OpenGapFrom()) {
            drawGap(*open, last);
        }

        // The sensor's counts: the last answer of each pixel column, found by bisection, so
        // the cost follows the width, not the length of the check.
        StepLine in(s);
        StepLine out(s);
        const int width = std::max(1, static_cast<int>(s.plot.width()));
        std::size_t previous = first;
        for (int c = 0; c <= width && previous < end; ++c) {
            const std::int64_t columnEnd =
                s.t0 + static_cast<std::int64_t>(double(c + 1) * double(s.t1 - s.t0) / width);
            // The extra millisecond counts a sample exactly at columnEnd as part of this column,
            // so next - 1 is the column's last sample.
            const std::size_t next = check_->FirstSampleAt(columnEnd + 1);  // past the column
            // Nothing has been answered yet, or nothing new since the previous column. Column 0
            // also takes the sample from before the view, which Add places on the left edge.
            if (next == 0 || (c > 0 && next == previous)) {
                continue;
            }
            // Inside this loop the name hides the outer last, which is the check's time.
            const CheckSample& last = samples[next - 1];
            in.Add(last.ms, last.in);
            out.Add(last.ms, last.out);
            previous = next;
        }
        // The sensor lines stop at the last answer, whereas the hand tally below runs on to the
        // check's latest time.
        const double lastX = end > 0 ? s.X(samples[end - 1].ms) : s.plot.left();
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(kInColour, 2));
        p.drawPolyline(in.Finish(lastX));
        p.setPen(QPen(kOutColour, 2));
        p.drawPolyline(out.Finish(lastX));

        // The hand tally and the marks.
        StepLine manualIn(s);
        StepLine manualOut(s);
        // Starting from zero gives the tally a line even before the first press.
        manualIn.Add(0, 0);
        manualOut.Add(0, 0);
        // A tick per press, unless it would hide under the last one drawn for its line.
        QPointF lastTick[2] = {{-100, -100}, {-100, -100}};
        QPainterPath ticks[2];  // filled at once: one fill per line, not one per press
        for (const CheckMark& m : check_->Marks()) {
            const double x = s.X(m.ms);
            switch (m.event) {
                case CountEvent::ManualIn:
                case CountEvent::ManualOut: {
                    const bool isIn = m.event == CountEvent::ManualIn;
                    (isIn ? manualIn : manualOut).Add(m.ms, m.value);
                    const double y = s.Y(m.value);
                    QPointF& previous = lastTick[isIn ? 0 : 1];
                    // Measured against the last tick drawn, not the last press, so small moves add
                    // up until one shows. After a tick at (300, 200), a press at (302, 197) gets
                    // none and one at (302, 194) does. The tally line counts both.
                    if (x >= s.plot.left() &&
                        (std::abs(x - previous.x()) >= 4 || std::abs(y - previous.y()) >= 6)) {
                        previous = QPointF(x, y);
                        ticks[isIn ? 0 : 1].addPolygon(
                            QPolygonF({{x, y - 5}, {x - 4, y - 11}, {x + 4, y - 11}, {x, y - 5}}));
                    }
                    break;
                }
                // Every kind other than the two presses lands here. What is not a wrap is labelled
                // a reset, and what is not an In kind is labelled out, so a new CountEvent kind
                // needs its own case.
                default: {
                    if (x < s.plot.left() || x > s.plot.right()) {
                        break;
                    }
                    const bool wrap =
                        m.event == CountEvent::WrapIn || m.event == CountEvent::WrapOut;
                    const bool isIn =
                        m.event == CountEvent::WrapIn || m.event == CountEvent::ResetIn;
                    p.setPen(QPen(kMarkColour, 1, Qt::DotLine));
                    p.drawLine(QPointF(x, s.plot.top()), QPointF(x, s.plot.bottom()));
                    const QString label = (wrap ? tr("перенос") : tr("сброс")) + QLatin1Char(' ') +
                                          (isIn ? tr("вх.") : tr("вых."));
                    p.setPen(kMarkColour);
                    // In above out, so marks of both counters at one time stay readable.
                    p.drawText(
                        QPointF(x + 3, s.plot.top() + fm.ascent() + 2 + (isIn ? 0 : fm.height())),
                        label);
                    break;
                }
            }
        }
        p.fillPath(ticks[0], kInColour);
        p.fillPath(ticks[1], kOutColour);
        const double nowX = s.X(last);
        p.setPen(QPen(kInColour, 1, Qt::DashLine));
        p.drawPolyline(manualIn.Finish(nowX));
        p.setPen(QPen(kOutColour, 1, Qt::DashLine));
        p.drawPolyline(manualOut.Finish(nowX));
    }
    // Lifts the clip, since the frame's edge and the legend lie outside it.
    p.restore();

    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(s.plot);

    // Legend.
    struct Item {
        QColor colour;
        Qt::PenStyle style;
        QString text;
        bool band;
    };
    const Item legend[] = {
        {kInColour, Qt::SolidLine, tr("вошли (датчик)"), false},
        {kOutColour, Qt::SolidLine, tr("вышли (датчик)"), false},
        {kInColour, Qt::DashLine, tr("вошли (вручную)"), false},
        {kOutColour, Qt::DashLine, tr("вышли (вручную)"), false},
        {kDoorBand, Qt::SolidLine, tr("дверь открыта"), true},
    };
    double x = s.plot.left();
    const double y = rect.top() + 3 + fm.height() / 2.0;
    if (!title_.isEmpty()) {
        // The door a chart of several belongs to, before its legend.
        QFont bold = p.font();
        bold.setBold(true);
        p.save();
        p.setFont(bold);
        p.setPen(highlighted_ ? kInColour : QColor(Qt::black));
        p.drawText(QPointF(x, y + fm.ascent() / 2.0 - 1), title_);
        // Measured in the bold font, because fm knows only the regular one and would let the
        // legend run into the title.
        x += QFontMetrics(bold).horizontalAdvance(title_) + 18;
        p.restore();
    }
    if (highlighted_) {
        p.setPen(QPen(kInColour, 3));
        // Half the pen's width inwards, so the 3 pixel frame lies wholly inside the rectangle.
        p.drawRect(QRectF(rect).adjusted(1.5, 1.5, -1.5, -1.5));
    }
    for (const Item& item : legend) {
        // The 26 is the 22 pixel sample plus a space of 4. The first item that does not fit ends
        // the legend, even if a later one is shorter.
        if (x + 26 + fm.horizontalAdvance(item.text) > rect.right()) {
            break;  // a narrow chart shows the items that fit whole
        }
        if (item.band) {
            p.fillRect(QRectF(x, y - 5, 22, 10), item.colour);
        } else {
            p.setPen(QPen(item.colour, item.style == Qt::SolidLine ? 2 : 1, item.style));
            p.drawLine(QPointF(x, y), QPointF(x + 22, y));
        }
        p.setPen(axisText);
        p.drawText(QPointF(x + 26, y + fm.ascent() / 2.0 - 1), item.text);
        x += 26 + fm.horizontalAdvance(item.text) + 14;
    }
}
