// quillmere: the game and its tools.
#include <CLI/CLI.hpp>
#include <cstdio>

int main(int argc, char** argv) {
    CLI::App app{"Quillmere - guard the crystal"};
    CLI11_PARSE(app, argc, argv);
    std::fprintf(stderr, "Quillmere: the window is not built yet, and the headless battle simulator "
                         "does not exist yet. Run the tests with ctest.\n");
    return 1;
}
