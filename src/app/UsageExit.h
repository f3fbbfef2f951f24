#pragma once
// How the program ends on a command-line fault, the way command-line tools do: the message and
// "Run with --help for more information." on stderr and exit code 2 for every usage error
// (CLI11's own codes, 104 for a missing option, 106 for a bad value, 109 for an unknown one, ...,
// never leak out); --help ends with 0 and a command's own exit code (CLI::RuntimeError) stays.
#include <CLI/CLI.hpp>

int UsageExit(CLI::App& app, const CLI::ParseError& error);
