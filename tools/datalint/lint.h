// The data linter: checks a built library tree (code page 932) against the rules the game
// puts on its data, pref, help, ghost and tile files, reading the data files through the
// game's own parsers. Each failure names the file (relative to the library root), the line
// where there is one, and the rule.
#pragma once

#include <string>
#include <vector>

struct lint_failure {
    std::string file;     // relative to the library root, e.g. "edit/jp/monster.txt"
    int line;             // 1 for the first line; 0 when the fault has no single line
    std::string rule;     // short rule name, e.g. "hit-dice"
    std::string message;  // UTF-8
};

// Runs every rule on the library tree at root. The tree is only read.
std::vector<lint_failure> lint_library(const std::string &root);

// "file:line: rule: message" (the line left out when it is 0).
std::string format_lint_failure(const lint_failure &failure);

// The content figures of the tree: monster races, object kinds, artifacts, ego items,
// vaults by type and the monster races by native depth in bands of five. Failures met while
// loading are added to failures (when given).
std::string lint_counts(const std::string &root, std::vector<lint_failure> *failures = nullptr);
