#pragma once
// Parameterised cases are named by the `name` field of their row, so a failing case reads as
// what it is ("Files/DamagedSave.LoadsWhatIsReadable/Truncated") instead of an index. Names may
// hold only letters, digits and '_'.
#include <gtest/gtest.h>

#include <string>

struct CaseName {
    template <class Row>
    std::string operator()(const testing::TestParamInfo<Row>& info) const {
        return info.param.name;
    }
};
