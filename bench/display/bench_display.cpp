// Repainting the polling window's ten digits, and the Qt-free geometry of one digit.
// Run with QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "AppSetup.h"
#include "DigitGeometry.h"
#include "TCounterFrm.h"
#include "TDigit.h"

namespace {

// All seven segments of one digit, at the two sizes the program uses.
void BM_SegmentPoints(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const int shift = static_cast<int>(state.range(2));
    for (auto _ : state) {
        for (int n = 0; n < kBarCount; ++n) {
            SegmentPolygon p = SegmentPoints(width, height, shift, static_cast<TBar>(n));
            benchmark::DoNotOptimize(p);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBarCount);
}
BENCHMARK(BM_SegmentPoints)->Args({18, 30, 2})->Args({80, 105, 20});

// The ten digits of the polling window painted into an image, as a full repaint does (the
// window's background under them first, then the segments).
void BM_PollingWindowDigits(benchmark::State& state) {
    TCounterFrm form;
    form.SetCounter2(1, "1280");
    form.SetCounter2(2, "65535");
    QImage image(form.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        for (TDigit* d : form.Digits().All()) {
            d->render(&image, d->pos());
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_PollingWindowDigits)->Unit(benchmark::kMicrosecond);

// The whole polling window (white background, two labels, ten digits) painted into an image.
void BM_PollingWindowWhole(benchmark::State& state) {
    TCounterFrm form;
    form.SetCounter2(1, "1280");
    form.SetCounter2(2, "65535");
    QImage image(form.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        form.render(&image);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PollingWindowWhole)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    SetUpApplication();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
