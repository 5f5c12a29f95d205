// The save store's costs: one save into a store of 2,000 keys (main thread, every save of the game)
// and one background write of that store (the writer thread's whole write protocol on the real disk).

#include "core/save/AndroidSerializer.h"
#include "core/save/SerializerAPI.h"

#include "app/GameTypes.h"
#include "engine/base/Log.h"
#include "engine/platform/Files.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kKeys = 2000;

// A store in a fresh folder under the system's temporary directory, filled like a late save game:
// per-object keys holding flags.
class FilledStore {
public:
    FilledStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brisal-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        folder_ = pattern;
        store_ = brisal::SerializerAPI::Create(
            brisal::SaveFileType::GAME, std::make_unique<brisal::AndroidSerializer>(
                                            brisal::SaveFileType::GAME, engine::Files::Real(), folder_));
        store_->ReadFromFile();
        for (int i = 0; i < kKeys; ++i) {
            keys_.push_back(fmt::format("Meadows_Puzzle_Object{}_({}.5, 0.0, {}.0)", i, i % 97, -i));
            store_->OnSave(keys_.back(), i % 2 == 0);
        }
    }
    ~FilledStore() {
        store_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    FilledStore(const FilledStore&) = delete;
    FilledStore& operator=(const FilledStore&) = delete;

    brisal::SerializerAPI& Store() { return *store_; }
    const std::string& Key(int i) const { return keys_[static_cast<std::size_t>(i % kKeys)]; }

private:
    std::filesystem::path folder_;
    std::shared_ptr<brisal::SerializerAPI> store_;
    std::vector<std::string> keys_;
};

void BM_SaveInto2000Keys(benchmark::State& state) {
    FilledStore filled;
    int i = 0;
    for (auto _ : state) {
        filled.Store().OnSave(filled.Key(i * 7919), i & 1);
        ++i;
    }
    state.counters["textBytes"] = static_cast<double>(filled.Store().SerializedText().size());
}
BENCHMARK(BM_SaveInto2000Keys);

void BM_SaveNewKeyInto2000Keys(benchmark::State& state) {
    FilledStore filled;
    int i = 0;
    for (auto _ : state) {
        // A store that only grows would change the measure; every new key is replaced next round.
        filled.Store().OnSave(i % 2 == 0 ? "NewlyFound" : filled.Key(i), i);
        ++i;
    }
}
BENCHMARK(BM_SaveNewKeyInto2000Keys);

void BM_BackgroundWriteOf2000Keys(benchmark::State& state) {
    FilledStore filled;
    int i = 0;
    for (auto _ : state) {
        filled.Store().OnSave(filled.Key(i), i & 1);
        filled.Store().SaveBufferTimerElapsed(); // write, flush, read back, compare, rename
        ++i;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(filled.Store().SerializedText().size()));
}
BENCHMARK(BM_BackgroundWriteOf2000Keys)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    brisal::RegisterGameTypes();
    // Every write logs its whole text; printing it would be most of what is measured.
    engine::Log::SetPrintLevel(engine::LogLevel::None);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
