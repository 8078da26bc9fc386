#pragma once

#include "datasources/DisplayDataSourceBase.h"

#include <cstdint>
#include <string>
#include <vector>

// A data source whose value the test sets.
class TTestSource : public TDisplayDataSourceBase {
public:
    TTestSource(const std::string& name, const std::vector<std::string>& lines,
                std::int64_t timeoutMsec = 1000)
        : TDisplayDataSourceBase("TTestSource", name) {
        SetLines(lines);
        SetTimeoutMsec(timeoutMsec);
    }
    void SetLines(const std::vector<std::string>& lines) {
        Value.Clear();
        for (const auto& line : lines) {
            Value.Add(line);
        }
    }
};

// A data source whose value text is exactly the given text, without a line break after it.
class TExactSource : public TTestSource {
public:
    TExactSource(const std::string& name, const std::string& text) : TTestSource(name, {text}) {
        Value.SetLineBreak("");
    }
};
