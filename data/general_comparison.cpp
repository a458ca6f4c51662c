/*
 * Compares two general lists in two stages. partners pairs each general of the first list with at
 * most one of the second: first by id, then by place among those left. compareGenerals then walks
 * the first list in order, keeps a bitmask of differing fields for each pair and collects the
 * unpaired generals of each side. Because changed is filled in the first list's order,
 * bringBackGeneral can binary-search it by place.
 */
#include "data/general_comparison.h"

#include "data/fields.h"

#include <algorithm>
#include <utility>

namespace sg8 {
namespace {

// The largest size_t, which no real place in a list can reach.
constexpr std::size_t kNoPartner = static_cast<std::size_t>(-1);
// How many generals are handled between two looks at the stop request.
constexpr std::size_t kStopCheckEvery = 4096;

// The places of a list sorted by id, places of one id in list order.
std::vector<std::pair<std::int32_t, std::size_t>> placesById(const GeneralList& generals)
{
    std::vector<std::pair<std::int32_t, std::size_t>> places(generals.size());
    for (std::size_t i = 0; i < generals.size(); ++i) places[i] = {generals[i].id, i};
    // Pairs sort by id, then by place, so the places of one id stay in list order; this is what
    // lets the k-th of an id meet the k-th.
    std::sort(places.begin(), places.end());
    return places;
}

// For each general of `before`, the place of its partner in `after`, or kNoPartner.
std::vector<std::size_t> partners(const GeneralList& before, const GeneralList& after)
{
    std::vector<std::size_t> partnerOf(before.size(), kNoPartner);
    std::vector<bool> paired(after.size(), false);
    const auto a = placesById(before);
    const auto b = placesById(after);
    // By id: walking both in id order, the k-th of an id meets the k-th of the same id.
    for (std::size_t i = 0, j = 0; i < a.size() && j < b.size();) {
        if (a[i].first < b[j].first) {
            ++i;
        } else if (b[j].first < a[i].first) {
            ++j;
        } else {
            // Equal ids: pair them and step both sides, so a duplicate id pairs with the next
            // duplicate on the other side.
            partnerOf[a[i].second] = b[j].second;
            paired[b[j].second] = true;
            ++i;
            ++j;
        }
    }
    // By place, among those left.
    for (std::size_t place = 0; place < std::min(before.size(), after.size()); ++place) {
        // Example: ids before [5,7,5] and after [5,9,5]. The id pass pairs 0→0 and 2→2, and 7 and
        // 9 find nothing. Here place 1 is free on both sides, so 1→1: a general whose id changed.
        if (partnerOf[place] == kNoPartner && !paired[place]) {
            partnerOf[place] = place;
            paired[place] = true;
        }
    }
    return partnerOf;
}

std::uint64_t differingFields(const CustomGeneral& a, const CustomGeneral& b)
{
    // Whole records that are equal give 0 without visiting each field.
    if (a == b) return 0;
    std::uint64_t fields = 0;
    for (const FieldInfo& field : kFields) {
        const bool same = field.kind == FieldKind::Int
                              ? a.intField(field.index) == b.intField(field.index)
                              : a.textField(field.index).utf8View() == b.textField(field.index).utf8View();
        // One bit per field index, so indexes must stay below 64.
        if (!same) fields |= std::uint64_t{1} << field.index;
    }
    return fields;
}

}  // namespace

std::optional<GeneralsComparison> compareGenerals(const GeneralList& before, const GeneralList& after,
                                                  std::stop_token stop)
{
    // partners does not look at stop, so this is the last check before the pairing runs to its
    // end.
    if (stop.stop_requested()) return std::nullopt;
    const std::vector<std::size_t> partnerOf = partners(before, after);
    GeneralsComparison comparison;
    std::vector<bool> paired(after.size(), false);
    for (std::size_t i = 0; i < before.size(); ++i) {
        // Checked at i = 0, 4096, 8192 and so on, not for every general.
        if (i % kStopCheckEvery == 0 && stop.stop_requested()) return std::nullopt;
        const std::size_t j = partnerOf[i];
        if (j == kNoPartner) {
            comparison.onlyBefore.push_back(i);
            continue;
        }
        paired[j] = true;
        const GeneralPair pair{i, j, differingFields(before[i], after[j])};
        // A pair with the same fields at the same place is left out, so same() holds only when
        // nothing differs.
        if (pair.differingFields != 0 || pair.moved()) comparison.changed.push_back(pair);
    }
    for (std::size_t j = 0; j < after.size(); ++j) {
        if (!paired[j]) comparison.onlyAfter.push_back(j);
    }
    return comparison;
}

std::optional<BroughtBack> bringBackGeneral(const GeneralsComparison& comparison, const GeneralList& version,
                                            const GeneralList& open, std::size_t versionPlace)
{
    // Valid because changed is sorted by before: compareGenerals pushes pairs as i rises.
    const auto pair = std::lower_bound(comparison.changed.begin(), comparison.changed.end(), versionPlace,
                                       [](const GeneralPair& p, std::size_t place) { return p.before < place; });
    // Nothing when the general is not in changed (no partner, or unchanged in place) or when it
    // only moved.
    if (pair == comparison.changed.end() || pair->before != versionPlace || pair->differingFields == 0) {
        return std::nullopt;
    }
    // Guards against a comparison made from other lists than these two.
    if (versionPlace >= version.size() || pair->after >= open.size()) return std::nullopt;
    return BroughtBack{pair->after, version[versionPlace]};
}

}  // namespace sg8
