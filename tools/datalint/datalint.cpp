// datalint [--counts] LIBDIR: checks the built library tree LIBDIR (code page 932) and prints
// each failure as "file:line: rule: message"; exits 1 when there is any. With --counts it
// prints the content figures of the tree instead.
#include <cstdio>
#include <cstring>

#include "lint.h"

int main(int argc, char **argv) {
    bool counts = argc == 3 && std::strcmp(argv[1], "--counts") == 0;
    if (argc != 2 && !counts) {
        std::fprintf(stderr, "usage: datalint [--counts] LIBDIR\n");
        return 2;
    }
    const char *root = argv[argc - 1];
    std::vector<lint_failure> failures;
    if (counts) {
        std::fputs(lint_counts(root, &failures).c_str(), stdout);
    } else {
        failures = lint_library(root);
    }
    for (const lint_failure &failure : failures) std::printf("%s\n", format_lint_failure(failure).c_str());
    if (!failures.empty()) std::fprintf(stderr, "datalint: %zu failure%s in %s\n", failures.size(),
                                        failures.size() == 1 ? "" : "s", root);
    return failures.empty() ? 0 : 1;
}
