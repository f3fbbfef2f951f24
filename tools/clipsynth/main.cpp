// clipsynth OUTPUT_DIR: writes every game clip as OUTPUT_DIR/<name>.wav and the list clips.txt.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string_view>

#include "ClipBook.h"
#include "engine/audio/WavFile.h"

namespace {
constexpr const char* kUsage =
    "usage: clipsynth OUTPUT_DIR\n"
    "  Synthesises every sound clip of the game into OUTPUT_DIR/<name>.wav and lists them in OUTPUT_DIR/clips.txt.\n";
}  // namespace

int main(int argc, char** argv) {
    // No options but --help: a word with a dash is a mistake, never a folder to fill.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::cout << kUsage;
            return 0;
        }
        if (arg.starts_with('-')) {
            std::cerr << "clipsynth: unknown option " << arg << "\n" << kUsage;
            return 2;
        }
    }
    if (argc != 2) {
        std::cerr << kUsage;
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::cerr << "clipsynth: cannot create " << dir << ": " << ec.message() << "\n";
        return 1;
    }
    std::ofstream manifest(dir / "clips.txt", std::ios::trunc);
    for (const ClipRecipe& recipe : ClipBook::All()) {
        Synth synth(recipe.seconds, recipe.loop);
        for (const Layer& layer : recipe.layers) synth.Add(layer);
        if (!qm::WavFile::Write(dir / (recipe.name + ".wav"), synth.Render(recipe.peak), Synth::kRate)) return 1;
        manifest << recipe.name << "\n";
    }
    return manifest ? 0 : 1;
}
