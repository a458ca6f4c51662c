#pragma once

#include <chrono>
#include <ctime>
#include <filesystem>

namespace sg8::testing {

/// A file time for a minute in local time, as the backup listing shows times.
inline std::filesystem::file_time_type fileTimeOfLocal(int year, int month, int day, int hour, int minute)
{
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_isdst = -1;
    const auto system = std::chrono::system_clock::from_time_t(std::mktime(&local));
    return std::filesystem::file_time_type::clock::from_sys(system);
}

}  // namespace sg8::testing
