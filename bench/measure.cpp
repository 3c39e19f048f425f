#include "bench/measure.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) : widget_(widget) { widget_->installEventFilter(this); }
    ~PaintCounter() override { widget_->removeEventFilter(this); }
    int count() const { return count_; }

protected:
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

void deliverPending()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace

namespace {

double once(const Measure::Side& side)
{
    if (side.prepare)
        side.prepare();
    const double ms = side.run();
    if (side.restore)
        side.restore();
    return ms;
}

double medianOf(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    if (n == 0)
        return 0;
    return n % 2 == 1 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

} // namespace

Measure::Medians Measure::compare(const Plan& plan, const Side& program, const Side& floor)
{
    std::vector<double> programTimes;
    std::vector<double> floorTimes;
    for (int i = 0; i < plan.warmups + plan.repetitions; ++i) {
        // Which side goes first alternates too.
        double programMs = 0;
        double floorMs = 0;
        if (i % 2 == 0) {
            programMs = once(program);
            floorMs = once(floor);
        } else {
            floorMs = once(floor);
            programMs = once(program);
        }
        if (i >= plan.warmups) {
            programTimes.push_back(programMs);
            floorTimes.push_back(floorMs);
        }
    }
    return {medianOf(programTimes), medianOf(floorTimes)};
}

double Measure::time(const std::function<void()>& work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

void Measure::settle(QWidget* painted)
{
    if (!painted) {
        for (int i = 0; i < 3; ++i)
            deliverPending();
        return;
    }
    PaintCounter paints(painted);
    // A widget that will not be painted (hidden, for one) must not hang the benchmark.
    for (int i = 0; i < 50 && paints.count() == 0; ++i)
        deliverPending();
    deliverPending();
}
