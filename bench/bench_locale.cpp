// What loading the locale texts from the system's locale configuration costs: the load at
// start-up (a new source, all names and patterns) and the reload after a settings change.
// The configuration is a German one in a temporary folder.

#include "LocaleTexts.h"
#include "SystemLocaleSource.h"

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
        SystemLocaleSource source(config.Files());
        LocaleTexts texts;
        texts.Load(source);
        benchmark::DoNotOptimize(texts.LongDateFormat.data());
    }
}
BENCHMARK(BM_StartUpLoad)->Unit(benchmark::kMicrosecond);

void BM_ReloadFormats(benchmark::State& state) {
    const Configuration config;
    SystemLocaleSource source(config.Files());
    LocaleTexts texts;
    texts.Load(source);
    for (auto _ : state) {
        texts.ReloadFormats(source);
        benchmark::DoNotOptimize(texts.LongDateFormat.data());
    }
}
BENCHMARK(BM_ReloadFormats)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
