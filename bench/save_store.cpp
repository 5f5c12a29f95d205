// The save store's costs: one save into a store of 2,000 keys (main thread, every save of the game)
// and one background write of that store (the writer thread's whole write protocol on the real disk).
// With --once it writes a store of kOnceKeys keys once cold (bench::OnceFirstWrite: the first write of the process)
// and then kOnceWrites times each through the store (bench::OnceStoreWrite) and as a plain file of
// the same bytes (bench::OncePlainWrite: fopen, fwrite, fsync, rename), for callgrind to count:
// `valgrind --tool=callgrind --toggle-collect='bench::OnceStoreWrite*' bench_save_store --once`,
// the total divided by kOnceWrites.

#include "core/save/AndroidSerializer.h"
#include "core/save/SerializerAPI.h"

#include "app/GameTypes.h"
#include "engine/base/Log.h"
#include "engine/platform/Files.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kKeys = 2000;

// A store in a fresh folder under the system's temporary directory, filled like a late save game:
// per-object keys holding flags.
class FilledStore {
public:
    explicit FilledStore(int keys = kKeys) {
        std::string pattern = (std::filesystem::temp_directory_path() / "brisal-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        folder_ = pattern;
        store_ = brisal::SerializerAPI::Create(
            brisal::SaveFileType::GAME, std::make_unique<brisal::AndroidSerializer>(
                                            brisal::SaveFileType::GAME, engine::Files::Real(), folder_));
        store_->ReadFromFile();
        for (int i = 0; i < keys; ++i) {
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
    const std::filesystem::path& Folder() const { return folder_; }
    const std::string& Key(int i) const { return keys_[static_cast<std::size_t>(i) % keys_.size()]; }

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

namespace bench {

constexpr int kOnceWrites = 20;
/// A store the size of a profile early in a game: its write is the protocol's own cost, not the
/// text's (a write of 2,000 keys is mostly formatting and hashing 100 KB).
constexpr int kOnceKeys = 20;

[[gnu::noinline]] void OnceFirstWrite(brisal::SerializerAPI& store) {
    store.SaveBufferTimerElapsed();
}

[[gnu::noinline]] void OnceStoreWrite(brisal::SerializerAPI& store) {
    store.SaveBufferTimerElapsed();
}

/// The least a write of the same bytes that survives a crash takes: a new file, written, flushed to
/// the disk and renamed over the old one.
[[gnu::noinline]] void OncePlainWrite(const std::string& text, const std::string& path, const std::string& next) {
    std::FILE* file = std::fopen(next.c_str(), "wb");
    if (!file)
        std::abort();
    std::fwrite(text.data(), 1, text.size(), file);
    std::fflush(file);
    ::fsync(::fileno(file));
    std::fclose(file);
    std::rename(next.c_str(), path.c_str());
}

int RunOnce() {
    FilledStore filled(kOnceKeys);
    filled.Store().OnSave(filled.Key(0), true);
    OnceFirstWrite(filled.Store());
    for (int i = 1; i <= kOnceWrites; ++i) {
        filled.Store().OnSave(filled.Key(i), i & 1);
        OnceStoreWrite(filled.Store());
    }
    const std::string text = filled.Store().SerializedText();
    const std::string path = (filled.Folder() / "plain.txt").string();
    const std::string next = path + ".new";
    for (int i = 0; i < kOnceWrites; ++i)
        OncePlainWrite(text, path, next);
    std::printf("wrote the store of %d keys %d times after its first write (%zu bytes)\n", kOnceKeys, kOnceWrites,
                text.size());
    return 0;
}

} // namespace bench

int main(int argc, char** argv) {
    brisal::RegisterGameTypes();
    // Every write logs its whole text; printing it would be most of what is measured.
    engine::Log::SetPrintLevel(engine::LogLevel::None);
    if (argc == 2 && std::string_view(argv[1]) == "--once")
        return bench::RunOnce();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
