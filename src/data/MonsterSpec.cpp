/*
 * Pairs the monster table's column names with the MonsterSpec members they belong to, whole
 * numbers, fractions and texts in one list.
 */
#include "data/MonsterSpec.h"

std::span<const SpecField<MonsterSpec>> MonsterSpec::Fields() {
    using M = MonsterSpec;
    // Static storage keeps the returned span valid after the call. A member added to the class
    // needs its own entry here to be tied to a column.
    static const SpecField<M> fields[] = {
        {"Index", &M::Index},
        {"Name", &M::Name},
        {"Type", &M::Type},
        {"AtkType", &M::AtkType},
        {"Atk", &M::Atk},
        {"HP", &M::HP},
        {"AtkSpd", &M::AtkSpd},
        {"AtkDelay", &M::AtkDelay},
        {"ProjectileSpd", &M::ProjectileSpd},
        {"ProjectileZone", &M::ProjectileZone},
        {"Range", &M::Range},
        {"DetectRng", &M::DetectRng},
        {"MoveSpd", &M::MoveSpd},
        {"CrtRate", &M::CrtRate},
        {"CrtDam", &M::CrtDam},
        {"DieRate", &M::DieRate},
        {"DieRateKey", &M::DieRateKey},
        {"DieBuffCnt", &M::DieBuffCnt},
        {"DieBuffIdx", &M::DieBuffIdx},
        {"BuffHPPercent", &M::BuffHPPercent},
        {"BHPCnt", &M::BHPCnt},
        {"BHPBuffIdx", &M::BHPBuffIdx},
        {"AtkRate", &M::AtkRate},
        {"KBDis", &M::KBDis},
    };
    return fields;
}
