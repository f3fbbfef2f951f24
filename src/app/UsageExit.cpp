/*
 * Prints through CLI11's own exit, then maps parse failures to 2.
 */
#include "app/UsageExit.h"

int UsageExit(CLI::App& app, const CLI::ParseError& error) {
    const int code = app.exit(error);
    if (code == 0 || error.get_name() == "RuntimeError") return code;
    return 2;
}
