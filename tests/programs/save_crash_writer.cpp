// Saves into the progress store as fast as it can until it is killed; the save store crash test
// starts it and kills it at random moments. Writes are driven back to back from a second thread so
// that most kills land inside the write protocol.
//
//   save_crash_writer <save folder> [record bytes]
// Prints "ready" once the store has read its file, and "saved" once its first record is on disk.

#include "core/save/SerializerAPI.h"
#include "tests/core/save/CrashRecord.h"

#include "engine/base/Log.h"
#include "engine/platform/Platform.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: save_crash_writer <save folder> [record bytes]\n");
        return 2;
    }
    engine::Log::SetPrintLevel(engine::LogLevel::None);
    engine::Platform::SetPersistentDataPath(argv[1]);
    std::size_t recordBytes = argc > 2 ? static_cast<std::size_t>(std::strtoul(argv[2], nullptr, 10)) : 65536;

    brisal::SerializerAPI& store =
        brisal::SerializerAPI::CreateOrGetSerializerAPI(brisal::SaveFileType::GAME);
    int counter = brisal::test::CheckCrashRecord(store.OnLoadString("Record"));
    std::puts("ready");
    std::fflush(stdout);
    ++counter;
    store.OnSave("Record", brisal::test::MakeCrashRecord(counter, recordBytes));
    store.OnSave("Counter", counter);
    store.SaveBufferTimerElapsed();
    if (store.FailedWrites() == 0)
        std::puts("saved");
    std::fflush(stdout);

    std::atomic<bool> stop{false};
    std::thread ticker([&] {
        while (!stop.load()) {
            store.SaveBufferTimerElapsed();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    // A writer the test lost track of ends by itself.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
        ++counter;
        store.OnSave("Record", brisal::test::MakeCrashRecord(counter, recordBytes));
        store.OnSave("Counter", counter);
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    stop = true;
    ticker.join();
    brisal::SerializerAPI::ShutdownAll();
    return 0;
}
