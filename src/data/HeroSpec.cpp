/*
 * Pairs the hero table's column names with the HeroSpec members they belong to.
 */
#include "data/HeroSpec.h"

std::span<const SpecField<HeroSpec>> HeroSpec::Fields() {
    using H = HeroSpec;
    // Static, because the returned span only points at the array and must stay valid afterwards.
    static const SpecField<H> fields[] = {
        {"Index", &H::Index},         {"Name", &H::Name},
        {"Atk", &H::Atk},             {"AtkUp", &H::AtkUp},
        {"HP", &H::HP},               {"HPUp", &H::HPUp},
        {"AtkSpd", &H::AtkSpd},       {"Range", &H::Range},
        {"MoveSpd", &H::MoveSpd},     {"AtkDelay", &H::AtkDelay},
        {"RecoRange", &H::RecoRange}, {"FinishTime", &H::FinishTime},
        {"FinishTimeUp", &H::FinishTimeUp},
    };
    return fields;
}
