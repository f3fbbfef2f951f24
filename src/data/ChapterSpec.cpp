/*
 * Pairs chapter column names with the ChapterSpec members they fill, for generic table code.
 */
#include "data/ChapterSpec.h"

std::span<const SpecField<ChapterSpec>> ChapterSpec::Fields() {
    using C = ChapterSpec;
    // Static because the returned span only points at this array.
    static const SpecField<C> fields[] = {
        {"Index", &C::Index},   {"Wave", &C::Wave},       {"MobIdx", &C::MobIdx},
        {"MobLv", &C::MobLv},   {"MobCnt", &C::MobCnt},   {"MobProb", &C::MobProb},
        {"LevelUp", &C::LevelUp}, {"CristalCnt", &C::CristalCnt}, {"Timer", &C::Timer},
    };
    return fields;
}
