// For tests: captures what the support layer reports. While a report_capture lives, log lines
// are recorded instead of written, and quit_program and core throw reported_quit instead of
// ending the process, so a test can check a fatal path in-process:
//
//     #include "testing/support_hooks.h"
//     report_capture capture;
//     EXPECT_THROW(parse_something_bad(), reported_quit);
//     EXPECT_EQ(capture.last_quit, "...");
#pragma once

#include <string>
#include <vector>

#include "support/memory.h"

// Thrown by the quit and core hooks of a report_capture.
struct reported_quit {
    std::string text;   // empty for quit_program(nullptr)
    bool null_text;     // quit_program(nullptr): a normal exit
    bool from_core;     // core() rather than quit_program()
};

class report_capture {
public:
    report_capture();
    ~report_capture();
    report_capture(const report_capture &) = delete;
    report_capture &operator=(const report_capture &) = delete;

    std::vector<std::string> log_lines;  // every write_log_line text, in order
    std::string last_quit;               // the text of the last quit or core

private:
    report_capture *outer;
    log_hook_function saved_log;
    quit_hook_function saved_quit;
    core_hook_function saved_core;
};
