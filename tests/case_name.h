#ifndef HANJA_TESTS_CASE_NAME_H
#define HANJA_TESTS_CASE_NAME_H

#include <gtest/gtest.h>

#include <cctype>
#include <string>

// Names a parameterised case after its `what`, so that a failure says which case in words.
struct case_name {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case> &info) const
    {
        std::string name;
        for (const char c : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    }
};

#endif
