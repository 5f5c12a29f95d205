#pragma once
// Where the tests find the shipped data, their fixtures and the programs they start. The folders
// are compiled into one source file only, so a clone in another folder rebuilds that one file and
// takes every other test object from the compiler cache.

#include <string>
#include <string_view>

namespace brisal::test {

/// The game's shipped data folder (data/).
std::string DataFolder();
/// A folder of test fixtures: FixtureFolder("flow") is tests/fixtures/flow.
std::string FixtureFolder(std::string_view name);
/// A program built beside the tests: ProgramPath("save_crash_writer"), ProgramPath("../app/brisal").
std::string ProgramPath(std::string_view name);

} // namespace brisal::test
