// The report capture: swaps the support layer's hooks for recording ones.
#include "testing/support_hooks.h"

#include "support/memory.h"

namespace {

// Routes log, quit and core reports into the innermost living capture. The quit and core functions
// record the text and then throw, so control leaves the fatal path. Each capture keeps the hooks
// and the capture it replaced and puts them back when destroyed, so nested captures must end in
// reverse order.
report_capture *active_capture = nullptr;

void capture_log(const char *text) {
    if (active_capture) active_capture->log_lines.emplace_back(text ? text : "");
}

void capture_quit(const char *text) {
    if (active_capture) active_capture->last_quit = text ? text : "";
    // last_quit is empty for both a null and an empty text; only null_text tells them apart.
    throw reported_quit{text ? text : "", text == nullptr, false};
}

void capture_core(const char *text) {
    if (active_capture) active_capture->last_quit = text ? text : "";
    throw reported_quit{text ? text : "", text == nullptr, true};
}

}  // namespace

report_capture::report_capture() {
    outer = active_capture;
    saved_log = log_hook;
    saved_quit = quit_hook;
    saved_core = core_hook;
    active_capture = this;
    log_hook = capture_log;
    quit_hook = capture_quit;
    core_hook = capture_core;
}

report_capture::~report_capture() {
    log_hook = saved_log;
    quit_hook = saved_quit;
    core_hook = saved_core;
    active_capture = outer;
}
