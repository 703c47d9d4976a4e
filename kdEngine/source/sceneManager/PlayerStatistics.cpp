/*
 * Writes and reads a character's statistics as seven floats and a health count, in one fixed order
 * that both methods share.
 */
#include "sceneManager/PlayerStatistics.h"

#include "sceneManager/SceneStream.h"

void PlayerStatistics::save(std::ostream& out) const
{
    for (float value : {speed, pushStrength, jumpStrength, spare1, spare2, armour, attackDamage})
        sceneStream::write(out, value);
    sceneStream::write(out, health);
}

PlayerStatistics PlayerStatistics::read(std::istream& in)
{
    PlayerStatistics statistics;
    // Must match the order in save; swapped entries would load without an error.
    for (float* value : {&statistics.speed, &statistics.pushStrength, &statistics.jumpStrength, &statistics.spare1,
                         &statistics.spare2, &statistics.armour, &statistics.attackDamage})
        *value = sceneStream::readFloat(in);
    statistics.health = sceneStream::read<int32_t>(in);
    return statistics;
}
