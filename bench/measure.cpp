// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/measure.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // Installs itself as an event filter on the widget when built and removes itself when
    // destroyed, so counting lasts exactly as long as this object does; the widget has to outlive
    // it.
    explicit PaintCounter(QWidget* widget) : widget_(widget) { widget_->installEventFilter(this); }
    ~PaintCounter() override { widget_->removeEventFilter(this); }
    int count() const { return count_; }

protected:
    // Returning false passes every event on to the widget, so counting never changes what gets
    // painted; paints meant for other watched objects are not counted.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget_ && event->type() == QEvent::Paint)
            ++count_;
        return false;
    }

private:
    QWidget* widget_;
    int count_ = 0;
};

// Posted events are sent first, then processEvents handles the rest, including the layouts and
// paints they queue.
void deliverPending()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace

namespace {

// prepare and restore run outside the run's own timing, and either may be left empty; only the
// milliseconds returned by run count.
double once(const Measure::Side& side)
{
    if (side.prepare)
        side.prepare();
    const double ms = side.run();
    if (side.restore)
        side.restore();
    return ms;
}

// Takes the vector by value because it sorts it. For example, {3, 1, 2} gives 2 and {4, 1, 3, 2}
// gives (2 + 3) / 2 = 2.5; an empty list gives 0.
double medianOf(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    if (n == 0)
        return 0;
    return n % 2 == 1 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

} // namespace

namespace {

// Medians of each side; the sides take turns, and which goes first rotates run after run.
std::vector<double> rotated(const Measure::Plan& plan, const std::vector<const Measure::Side*>& sides)
{
    const size_t count = sides.size();
    std::vector<std::vector<double>> times(count);
    // With one warm-up and seven repetitions there are eight rounds. In round i the k-th turn goes
    // to side (i + k) % count: with three sides, round 0 runs 0, 1, 2 and round 1 runs 1, 2, 0. ms
    // is indexed by side, not by turn.
    for (int i = 0; i < plan.warmups + plan.repetitions; ++i) {
        std::vector<double> ms(count);
        for (size_t k = 0; k < count; ++k) {
            const size_t side = (static_cast<size_t>(i) + k) % count;
            ms[side] = once(*sides[side]);
        }
        // Warm-up rounds still run every side in turn, but their times are thrown away.
        if (i >= plan.warmups) {
            for (size_t side = 0; side < count; ++side)
                times[side].push_back(ms[side]);
        }
    }
    std::vector<double> medians;
    for (std::vector<double>& side : times)
        medians.push_back(medianOf(std::move(side)));
    return medians;
}

} // namespace

Measure::Medians Measure::compare(const Plan& plan, const Side& program, const Side& floor)
{
    const std::vector<double> medians = rotated(plan, {&program, &floor});
    // With only two sides, cFloor stays 0.
    return {medians[0], medians[1], 0};
}

Measure::Medians Measure::compare(const Plan& plan, const Side& program, const Side& floor, const Side& cFloor)
{
    const std::vector<double> medians = rotated(plan, {&program, &floor, &cFloor});
    return {medians[0], medians[1], medians[2]};
}

double Measure::time(const std::function<void()>& work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    // Nanoseconds over 1e6 keeps fractions of a millisecond: 2,500,000 ns gives 2.5 ms.
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

void Measure::settle(QWidget* painted)
{
    // With no widget, three passes also deliver events that were posted while earlier ones were
    // being handled.
    if (!painted) {
        for (int i = 0; i < 3; ++i)
            deliverPending();
        return;
    }
    // Counting starts before the first pass, so a paint that happens during any of the passes is
    // seen.
    PaintCounter paints(painted);
    // A widget that will not be painted (hidden, for one) must not hang the benchmark.
    for (int i = 0; i < 50 && paints.count() == 0; ++i)
        deliverPending();
    // One more pass after the first paint delivers whatever was posted while that paint was being
    // handled.
    deliverPending();
}
