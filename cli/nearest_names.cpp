/*
 * Measures how far apart two texts are, counted in characters, and uses that to pick the
 * candidates close to a given name. Both functions work on what charactersOf gives: the text with
 * ASCII letters lowered, split into UTF-8 sequences, so a Chinese character counts as a single
 * edit. nearestNames calls editDistance once for each candidate and ranks the candidates by that
 * distance.
 */
#include "cli/nearest_names.h"

#include "data/utf8_sequence.h"

#include <algorithm>
#include <utility>

namespace sg8::cli {
namespace {

/// The characters of a text, ASCII letters in lower case; a byte that is no UTF-8 is a character of its own.
std::vector<std::string_view> charactersOf(std::string_view text, std::string& lowered)
{
    // The returned views point into lowered, so the caller's string must outlive them.
    lowered.assign(text);
    for (char& c : lowered) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    std::vector<std::string_view> characters;
    for (std::size_t at = 0; at < lowered.size();) {
        // A length of zero is raised to one, so the loop always moves forward.
        const std::size_t length = std::max<std::size_t>(1, utf8SequenceLength(lowered, at));
        characters.push_back(std::string_view(lowered).substr(at, length));
        at += length;
    }
    return characters;
}

}  // namespace

std::size_t editDistance(std::string_view a, std::string_view b)
{
    std::string lowerA;
    std::string lowerB;
    const std::vector<std::string_view> x = charactersOf(a, lowerA);
    const std::vector<std::string_view> y = charactersOf(b, lowerB);
    // Three rows of the table: the one before last, the last, and the one being made.
    std::vector<std::size_t> older(y.size() + 1);
    std::vector<std::size_t> last(y.size() + 1);
    std::vector<std::size_t> row(y.size() + 1);
    // Row zero: turning no characters of a into the first j characters of b takes j insertions.
    for (std::size_t j = 0; j <= y.size(); ++j) last[j] = j;
    for (std::size_t i = 1; i <= x.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= y.size(); ++j) {
            const std::size_t cost = x[i - 1] == y[j - 1] ? 0 : 1;
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + cost});
            // This step counts a swap of two neighbouring characters as one edit. For "ab" against
            // "ba", the substitutions give 2, and older[0] + 1 lowers it to 1.
            if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1]) row[j] = std::min(row[j], older[j - 2] + 1);
        }
        // The swaps rotate the three buffers. After the last pass, last holds the finished row. If
        // a is empty, the loop never runs and the result is y.size().
        std::swap(older, last);
        std::swap(last, row);
    }
    return last[y.size()];
}

std::vector<std::string> nearestNames(std::string_view name, const std::vector<std::string>& candidates, std::size_t most)
{
    std::string lowered;
    const std::size_t length = charactersOf(name, lowered).size();
    // For example, a name of 7 characters allows a distance of 2, and any name shorter than 6
    // allows 1.
    const std::size_t allowed = std::max<std::size_t>(1, length / 3);
    std::vector<std::pair<std::size_t, std::string>> near;
    for (const std::string& candidate : candidates) {
        std::string lowerCandidate;
        charactersOf(candidate, lowerCandidate);
        const std::size_t distance = editDistance(name, candidate);
        // A prefix match needs at least two characters. Its rank is capped at allowed, so a long
        // candidate that starts with the name still sorts among the accepted ones.
        const bool prefix = length >= 2 && lowerCandidate.starts_with(lowered);
        if (distance <= allowed || prefix) near.emplace_back(prefix ? std::min(distance, allowed) : distance, candidate);
    }
    // stable_sort keeps candidates with equal distance in the order they were given.
    std::stable_sort(near.begin(), near.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    std::vector<std::string> names;
    for (auto& [distance, candidate] : near) {
        if (names.size() == most) break;
        // A candidate listed twice is taken once. When most is 0, the loop stops at once and the
        // result is empty.
        if (std::find(names.begin(), names.end(), candidate) == names.end()) names.push_back(std::move(candidate));
    }
    return names;
}

}  // namespace sg8::cli
