// The tables of the explanation and of the exact steps (tests/explanation_table.txt,
// tests/exact_steps_table.txt), which the web page's tests read too: a row begins with
// "== " and its label, then "input\t" and the typed input (escaped as in the dialogue's
// table), then the lines the row expects, as they stand.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "dialogue_cases.h"

struct LabelledRow {
    std::string label, input;
    std::vector<std::string> lines;  // all but the input's
};

// An unreadable table gives no rows, which the tests using it report as a failure.
inline std::vector<LabelledRow> labelledTable(const char* path) {
    std::vector<LabelledRow> rows;
    std::ifstream table(path, std::ios::binary);
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("== ", 0) == 0) {
            rows.push_back({line.substr(3), "", {}});
        } else if (!rows.empty() && line.rfind("input\t", 0) == 0) {
            rows.back().input = unescape(line.substr(6));
        } else if (!rows.empty()) {
            rows.back().lines.push_back(line);
        }
    }
    return rows;
}
