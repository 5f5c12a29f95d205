/*
 * Joins names to folder paths that macros fix at compile time; whether the result exists on disk
 * is not checked.
 */
#include "tests/support/TestPaths.h"

namespace brisal::test {

std::string DataFolder() {
    return BRISAL_TEST_DATA;
}

std::string FixtureFolder(std::string_view name) {
    std::string path = BRISAL_TEST_FIXTURES;
    path += '/';
    path += name;
    return path;
}

std::string ProgramPath(std::string_view name) {
    std::string path = BRISAL_TEST_PROGRAMS;
    path += '/';
    path += name;
    return path;
}

} // namespace brisal::test
