// Stable, readable names for the rows of GoogleTest tables.
//
// CTest registers each row under the name GoogleTest gives it, so a row's name must come from
// the row itself (never from its bytes in memory) and be made of letters, digits and
// underscores.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

// A label as a test name part: letters and digits kept, anything else becomes '_'.
inline std::string TestName(const std::string& label) {
    std::string name;
    for (char ch : label) {
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    }
    return name.empty() ? std::string("empty") : name;
}

// Name generator for INSTANTIATE_TEST_SUITE_P: the row's own `name` label.
struct RowName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return TestName(info.param.name);
    }
};
