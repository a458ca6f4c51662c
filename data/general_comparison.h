#pragma once

// What differs between two lists of generals (two versions of a save file):
// which generals are in one only, and for each general in both, which fields
// differ and whether its place moved.
//
// Pairing. A general of the first list is paired with the general of the same
// id in the second: the k-th general with id X in the first with the k-th with
// id X in the second. The generals this leaves unpaired are paired by place:
// the unpaired general at place N of the first with the unpaired general at
// place N of the second (a general whose id was changed). Those left after that
// are in one list only.

#include "data/general.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <vector>

namespace sg8 {

/// A general of the first list and its partner in the second.
struct GeneralPair {
    std::size_t before = 0;             ///< place in the first list (0-based)
    std::size_t after = 0;              ///< place in the second list (0-based)
    std::uint64_t differingFields = 0;  ///< bit i set: field i differs

    bool fieldDiffers(int index) const { return (differingFields >> index) & 1u; }
    bool moved() const { return before != after; }
    friend bool operator==(const GeneralPair&, const GeneralPair&) = default;
};

struct GeneralsComparison {
    /// The pairs that differ in a field or in place, in the first list's order.
    std::vector<GeneralPair> changed;
    std::vector<std::size_t> onlyBefore;  ///< places in the first list of generals without a partner, in order
    std::vector<std::size_t> onlyAfter;   ///< the same in the second list

    bool same() const { return changed.empty() && onlyBefore.empty() && onlyAfter.empty(); }
};

/// Compares two lists of generals. It reads the lists only and keeps no state:
/// it may run on any thread while nothing changes the lists. Gives nothing when
/// `stop` is requested before it ends.
std::optional<GeneralsComparison> compareGenerals(const GeneralList& before, const GeneralList& after,
                                                  std::stop_token stop = {});

/// A general of a version to be put back into the open list.
struct BroughtBack {
    std::size_t place = 0;  ///< the place in the open list whose general it replaces
    CustomGeneral general;  ///< the version's general, every field
};

/// Bringing general `versionPlace` of `version` back into `open`, where
/// `comparison` is compareGenerals(version, open): its partner's place in `open`
/// and the record to put there. Nothing when it has no partner in `open`, or
/// when the two are the same in every field.
std::optional<BroughtBack> bringBackGeneral(const GeneralsComparison& comparison, const GeneralList& version,
                                            const GeneralList& open, std::size_t versionPlace);

}  // namespace sg8
