// Loads, verifies and saves a generated save file of 100,000 generals and compares
// the whole round trip with copying the same file by `cp`.
//
//   build/bench/sg8_roundtrip_bench [generals] [folder]
//   build/bench/sg8_roundtrip_bench write PATH [generals]   only writes the file
//
// The second form makes the file for whole-process figures: bench/whole_process.sh
// times `sg8gen set` on it beside `cp` and reports its peak memory.

#include "data/file_io.h"
#include "data/load.h"
#include "data/save.h"
#include "data/save_format.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Every integer field gets a distinct value: field index k of general i holds i * 41 + k, so
// general 2's field 3 holds 85. The texts are the same in every general except the model code,
// which carries the index.
sg8::GeneralList generate(int count)
{
    sg8::GeneralList generals(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        sg8::CustomGeneral& g = generals[static_cast<std::size_t>(i)];
        for (const sg8::FieldInfo& field : sg8::kFields) {
            if (field.kind == sg8::FieldKind::Int) g.intField(field.index) = i * 41 + field.index;
        }
        g.surname = sg8::Text::fromUtf8("诸葛");
        g.givenName = sg8::Text::fromUtf8("孔明");
        g.biography = sg8::Text::fromUtf8("琅琊阳都人，蜀汉丞相，鞠躬尽瘁，死而后已。");
        g.modelCode = sg8::Text("model_" + std::to_string(i));
    }
    return generals;
}

}  // namespace

int main(int argc, char** argv)
{
    // The "write" form: argv[2] is the path and argv[3] the optional number of generals. It exits
    // 0 or 1, printing the error on failure.
    if (argc > 2 && std::string(argv[1]) == "write") {
        const int generals = argc > 3 ? std::atoi(argv[3]) : 100000;
        const sg8::Status written = sg8::replaceFile(argv[2], sg8::encodeSaveFile(generate(generals), 0));
        if (!written) std::fprintf(stderr, "%s\n", written.error().message.c_str());
        return written ? 0 : 1;
    }
    // std::atoi gives 0 for text that isn't a number, which makes a file of no generals.
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    const std::filesystem::path folder = argc > 2 ? argv[2] : std::filesystem::temp_directory_path();
    const std::filesystem::path file = folder / "sg8-bench.bytes";
    const std::filesystem::path copy = folder / "sg8-bench-copy.bytes";
    // Each save keeps the replaced file in a backup history: the bench's own, beside its files.
    const std::filesystem::path history = folder / "sg8-bench-history";
#ifdef _WIN32
    _wputenv_s(L"SG8GEN_BACKUP_DIR", history.c_str());
#else
    setenv("SG8GEN_BACKUP_DIR", history.c_str(), 1);
#endif

    // Encoded and written once. Each run then loads this file and saves it back in place, so every
    // run starts from the same bytes.
    const sg8::ByteString original = sg8::encodeSaveFile(generate(count), 0);
    if (sg8::Status written = sg8::replaceFile(file, original); !written) {
        std::fprintf(stderr, "%s\n", written.error().message.c_str());
        return 1;
    }
    const double megabytes = static_cast<double>(original.size()) / 1e6;

    // Each figure keeps the smallest time of the five runs, in seconds. 1e9 means the first run
    // always replaces it.
    double best = 1e9, bestLoad = 1e9, bestSave = 1e9, bestCopy = 1e9, bestPlainCopy = 1e9;
    for (int run = 0; run < 5; ++run) {
        const Clock::time_point start = Clock::now();
        sg8::Result<sg8::LoadedFile> loaded = sg8::loadSaveFile(file);
        const double load = secondsSince(start);
        // Only a byte-exact verdict means that saving the loaded generals unchanged rewrites the
        // same bytes. Without it, later runs would time a different file.
        if (!loaded || !loaded->verdict.byteExact) {
            std::fprintf(stderr, "load failed\n");
            return 1;
        }
        const Clock::time_point saveStart = Clock::now();
        // The trailer value read from the file goes back with the generals, and Backup::No is
        // passed for the backup.
        sg8::Result<sg8::SaveOutcome> saved =
            sg8::saveGeneralsTo(file, loaded->generals, loaded->trailerValue, sg8::Backup::No);
        const double save = secondsSince(saveStart);
        if (!saved) {
            std::fprintf(stderr, "%s\n", saved.error().message.c_str());
            return 1;
        }
        // Measured from the start of the load to the end of the save, so it excludes both cp
        // commands below.
        best = std::min(best, secondsSince(start));
        bestLoad = std::min(bestLoad, load);
        bestSave = std::min(bestSave, save);

        // The plain cp is timed without any flush to disk.
        const std::string plain = "cp '" + file.string() + "' '" + copy.string() + "'";
        const Clock::time_point plainStart = Clock::now();
        if (std::system(plain.c_str()) != 0) return 1;
        bestPlainCopy = std::min(bestPlainCopy, secondsSince(plainStart));

        // cp with the same durability as the save: the copy is flushed to disk.
        const std::string command = "cp '" + file.string() + "' '" + copy.string() + "' && sync '" + copy.string() + "'";
        const Clock::time_point copyStart = Clock::now();
        if (std::system(command.c_str()) != 0) return 1;
        bestCopy = std::min(bestCopy, secondsSince(copyStart));
    }
    std::filesystem::remove(file);
    std::filesystem::remove(copy);

    std::printf("generals: %d, file: %.1f MB\n", count, megabytes);
    // The file size in decimal MB over the best time: a 20 MB file loaded in 0.5 s prints 40.0
    // MB/s.
    std::printf("load + verdict:              %7.3f s  %7.1f MB/s\n", bestLoad, megabytes / bestLoad);
    std::printf("save (encode, verify, write, read back): %7.3f s  %7.1f MB/s\n", bestSave, megabytes / bestSave);
    std::printf("whole round trip:            %7.3f s  %7.1f MB/s\n", best, megabytes / best);
    std::printf("cp + sync of the same file:  %7.3f s  %7.1f MB/s\n", bestCopy, megabytes / bestCopy);
    std::printf("cp alone:                    %7.3f s  %7.1f MB/s\n", bestPlainCopy, megabytes / bestPlainCopy);
    // The best round trip over the best cp + sync, which may come from different runs: 0.6 s
    // against 0.2 s prints 3.00 x.
    std::printf("round trip / (cp + sync):    %7.2f x\n", best / bestCopy);
    std::printf("round trip / cp alone:       %7.2f x\n", best / bestPlainCopy);
    return 0;
}
