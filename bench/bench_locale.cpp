// What loading the locale texts from the system's locale configuration costs: the load at
// start-up (a new source, all names and patterns) and the reload after a settings change.
// The configuration is a German one in a temporary folder. And what the date formatter costs
// on the long date pattern the caption shows after every change, "mmmm d, yyyy".

#include "platform/application/SystemLocaleSource.h"
#include "runtime/DateFormatter.h"
#include "runtime/DateValue.h"
#include "runtime/LocaleTexts.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

using datora::LocaleTexts;
using datora::SystemLocaleSource;

class Configuration {
public:
    Configuration() {
        QFile file(dir_.filePath(QStringLiteral("locale.conf")));
        if (!dir_.isValid() || !file.open(QIODevice::WriteOnly) ||
            file.write("LANG=de_DE.UTF-8\n") < 0) {
            std::abort();
        }
    }
    QStringList Files() const {
        return {dir_.filePath(QStringLiteral("locale.conf")),
                dir_.filePath(QStringLiteral("default/locale"))};
    }

private:
    QTemporaryDir dir_;
};

void BM_StartUpLoad(benchmark::State& state) {
    const Configuration config;
    for (auto _ : state) {
        SystemLocaleSource source = SystemLocaleSource::FromConfig(config.Files());
        LocaleTexts texts;
        texts.Load(source);
        benchmark::DoNotOptimize(texts.LongDateFormat.data());
    }
}
BENCHMARK(BM_StartUpLoad)->Unit(benchmark::kMicrosecond);

void BM_ReloadFormats(benchmark::State& state) {
    const Configuration config;
    SystemLocaleSource loaded = SystemLocaleSource::FromConfig(config.Files());
    LocaleTexts texts;
    texts.Load(loaded);
    for (auto _ : state) {
        // As after a change: the watcher's reading of the file, a source of the name it found.
        SystemLocaleSource source = SystemLocaleSource::FromConfig(config.Files());
        texts.ReloadFormats(source);
        benchmark::DoNotOptimize(texts.LongDateFormat.data());
    }
}
BENCHMARK(BM_ReloadFormats)->Unit(benchmark::kMicrosecond);

// The built-in English texts, a date of each month in turn.
void BM_FormatLongDate(benchmark::State& state) {
    const LocaleTexts texts;
    const std::string pattern = "mmmm d, yyyy";
    datora::DateValue value = datora::EncodeDate(2024, 1, 31);
    int step = 0;
    for (auto _ : state) {
        std::string text = datora::FormatDate(pattern, value + 30 * (step++ % 12), texts);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_FormatLongDate);

} // namespace

BENCHMARK_MAIN();
