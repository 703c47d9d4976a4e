/*
 * Reads and writes the parameter block of an emitter as a plain sequence of values. The two
 * functions must keep the same order and types, because nothing in the sequence marks which value
 * comes next. A texture is a name in the record and an id in memory, so each direction converts
 * it.
 */
#include "graphicsModule/ParticleProperties.h"

#include "graphicsModule/TextureManager.h"
#include "sceneManager/SceneStream.h"

#include <ostream>

ParticleProperties readParticleProperties(std::istream& in)
{
    using sceneStream::readFloat;
    ParticleProperties p;
    p.startSize = readFloat(in);
    p.depth = readFloat(in);
    p.texture = TextureManager::getInstance()->getTextureId(sceneStream::read<std::string>(in));
    p.lifetime = readFloat(in);
    for (float& c : p.startColor)
        c = readFloat(in);
    p.fadeTime = readFloat(in);
    p.endSize = readFloat(in);
    for (float& c : p.endColor)
        c = readFloat(in);
    p.speed = readFloat(in);
    p.acceleration[0] = readFloat(in);
    p.acceleration[1] = readFloat(in);
    // The record holds only x and y of the acceleration, and the writer leaves z out to match.
    p.acceleration[2] = 0;
    p.spinRange = readFloat(in);
    p.spread = readFloat(in);
    p.rate = readFloat(in);
    p.additive = sceneStream::read<int>(in);
    return p;
}

void saveParticleProperties(std::ostream& out, const ParticleProperties& p)
{
    using sceneStream::write;
    write(out, p.startSize);
    write(out, p.depth);
    write(out, textureNameOf(p.texture));
    write(out, p.lifetime);
    for (float c : p.startColor)
        write(out, c);
    write(out, p.fadeTime);
    write(out, p.endSize);
    for (float c : p.endColor)
        write(out, c);
    write(out, p.speed);
    write(out, p.acceleration[0]);
    write(out, p.acceleration[1]);
    write(out, p.spinRange);
    write(out, p.spread);
    write(out, p.rate);
    write(out, p.additive);
}
