// clipsynth OUTPUT_DIR: writes every game clip as OUTPUT_DIR/<name>.wav and the list clips.txt.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "ClipBook.h"
#include "engine/audio/WavFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: clipsynth OUTPUT_DIR\n";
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
