#pragma once
// Running the content checks: a fresh engine on a data folder with an empty save folder, one
// region scene loaded in it, and every check's findings but those meant as they are.

#include "tests/data/ContentChecks.h"
#include "tests/data/ContentRegion.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

#include <set>
#include <string>

namespace brisal::test {

/// The data folder the shipped-content tests check: BRISAL_CONTENT_DATA when set (a worktree's
/// data/, checked before it merges), else the repository's data/.
std::string ContentDataFolder();

class ContentTest : public EngineTest {
protected:
    /// The build-list index of the region scene named `region` ("Beach") in `data`; -1 if none.
    int SceneIndex(const std::string& data, const std::string& region);
    /// A new engine on `data` from no saves, with scene `index` loaded into `region`.
    bool LoadRegion(const std::string& data, int index, ContentRegion& region);
    /// Every check's findings in check order, less those the list of things meant as they are names
    /// (the entries that excused one added to `excused`).
    static ContentFindings RunChecks(const ContentRegion& region, std::set<int>* excused = nullptr);

    TempFolder saves_;

private:
    void Fresh(const std::string& data);
};

} // namespace brisal::test
