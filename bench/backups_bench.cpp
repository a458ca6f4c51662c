// What the backups window asks of the core, on generated files of many generals:
// listing a history of many versions (time, and the peak memory of a process
// that does nothing else, for several numbers of versions), and comparing two
// versions (the comparison alone, and with loading the version from disk as the
// window does beside the open file's generals).
//
//   build/bench/backups_bench [generals=100000] [versions=50] [folder=temp]
//   build/bench/backups_bench list SAVEFILE [whole]   lists the history of SAVEFILE once and
//                                                      prints its time and the process's peak memory
//
// The second form is what the first runs as child processes, so that each
// figure of memory is that of the listing alone; with "whole" it loads every
// version whole instead, as listing used to, for comparison.

#include "bench/bench_generals.h"
#include "data/backup_history.h"
#include "data/file_io.h"
#include "data/general_comparison.h"
#include "data/load.h"
#include "data/save_format.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The peak resident memory of this process so far, in MB; -1 where unknown.
double peakMegabytes()
{
#ifndef _WIN32
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) == 0) return static_cast<double>(usage.ru_maxrss) / 1024.0;
#endif
    return -1;
}

void useHistoryIn(const fs::path& folder)
{
#ifdef _WIN32
    _wputenv_s(L"SG8GEN_BACKUP_DIR", folder.c_str());
#else
    setenv("SG8GEN_BACKUP_DIR", folder.c_str(), 1);
#endif
}

int listOnce(const fs::path& saveFile, bool whole)
{
    const Clock::time_point start = Clock::now();
    const std::vector<sg8::BackupVersion> versions = sg8::listBackupVersions(saveFile);
    std::size_t generals = 0;
    for (const sg8::BackupVersion& version : versions) {
        if (whole) {
            const sg8::Result<sg8::LoadedFile> loaded = sg8::loadSaveFile(version.path);
            generals += loaded ? loaded->generals.size() : 0;
        } else {
            generals += version.generals.value_or(0);
        }
    }
    std::printf("%zu versions, %zu generals: %.1f ms, peak %.1f MB\n", versions.size(), generals,
                millisecondsSince(start), peakMegabytes());
    return 0;
}

// Fills the history of `saveFile` with `count` versions of `bytes`: one file
// written, the others hard links to it where the file system has them, so that
// the bench writes one file and not fifty.
void fillHistory(const fs::path& saveFile, const std::string& bytes, int count)
{
    const fs::path history = sg8::historyFolderFor(saveFile);
    fs::remove_all(history);
    fs::create_directories(history);
    fs::path first;
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "20261201-%06d.bytes", i);
        std::error_code ec;
        if (!first.empty()) fs::create_hard_link(first, history / name, ec);
        if ((first.empty() || ec) && !sg8::replaceFile(history / name, sg8::ByteString(bytes))) std::exit(1);
        if (first.empty()) first = history / name;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && std::string(argv[1]) == "list") return listOnce(argv[2], argc > 3 && std::string(argv[3]) == "whole");

    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int versions = argc > 2 ? std::atoi(argv[2]) : 50;
    const fs::path folder = (argc > 3 ? fs::path(argv[3]) : fs::temp_directory_path()) / "sg8-backups-bench";
    fs::create_directories(folder);
    useHistoryIn(folder / "history");
    const fs::path saveFile = folder / "save.bytes";

    const sg8::GeneralList generals = sg8::bench::makeGenerals(count);
    const std::string bytes = sg8::encodeSaveFile(generals, 0).bytes();
    if (!sg8::replaceFile(saveFile, sg8::ByteString(bytes))) return 1;
    std::printf("%d generals, %.1f MB file\n", count, static_cast<double>(bytes.size()) / 1e6);

    // Listing, each run a process of its own, with a warm file cache.
    const std::string self = std::string("'") + argv[0] + "' list '" + saveFile.string() + "'";
    for (int kept : {1, 10, versions}) {
        fillHistory(saveFile, bytes, kept);
        std::printf("listing %d versions, 3 runs:\n", kept);
        std::fflush(stdout);
        for (int run = 0; run < 3; ++run) {
            if (std::system(self.c_str()) != 0) return 1;
        }
    }
    std::printf("for comparison, loading each of %d versions whole:\n", std::min(versions, 10));
    std::fflush(stdout);
    fillHistory(saveFile, bytes, std::min(versions, 10));
    if (std::system((self + " whole").c_str()) != 0) return 1;

    // Comparing: a version against the open file's generals, with every 100th
    // general edited, one removed in the middle and one added at the end.
    sg8::GeneralList open = generals;
    for (std::size_t i = 0; i < open.size(); i += 100) open[i].baseStrength += 1;
    if (!open.empty()) open.erase(open.begin() + static_cast<std::ptrdiff_t>(open.size() / 2));
    open.push_back(sg8::bench::makeGenerals(1).front());
    const fs::path version = sg8::historyFolderFor(saveFile) / "20261201-000000.bytes";

    double bestCompare = 1e9, bestWithLoad = 1e9;
    std::size_t changed = 0;
    for (int run = 0; run < 5; ++run) {
        const Clock::time_point start = Clock::now();
        const sg8::Result<sg8::LoadedFile> loaded = sg8::loadSaveFile(version);
        if (!loaded) return 1;
        const Clock::time_point compareStart = Clock::now();
        const std::optional<sg8::GeneralsComparison> comparison = sg8::compareGenerals(loaded->generals, open);
        bestCompare = std::min(bestCompare, millisecondsSince(compareStart));
        bestWithLoad = std::min(bestWithLoad, millisecondsSince(start));
        changed = comparison ? comparison->changed.size() : 0;
    }
    std::printf("comparing two lists of %d generals (%zu pairs differ), best of 5:\n", count, changed);
    std::printf("  the comparison alone:          %7.1f ms\n", bestCompare);
    std::printf("  loading the version and comparing: %7.1f ms\n", bestWithLoad);

    fs::remove_all(folder);
    return 0;
}
