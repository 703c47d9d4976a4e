/*
 * Turns a light's description into a stream record and back, and into the square polygon that
 * draws it. The constructor and save go through the same fields in the same order, so a field
 * added to one must be added at the same place in the other.
 */
#include "graphicsModule/LightProperties.h"

#include "graphicsModule/TextureManager.h"
#include "sceneManager/SceneStream.h"

#include <ostream>

LightProperties::LightProperties(std::istream& in)
{
    size = sceneStream::readFloat(in);
    red = sceneStream::readFloat(in);
    green = sceneStream::readFloat(in);
    blue = sceneStream::readFloat(in);
    flicker = sceneStream::read<int>(in);
    castsShadows = sceneStream::readBool(in);
    shadowOriginX = sceneStream::readFloat(in);
    shadowOriginY = sceneStream::readFloat(in);
    polygonOffsetX = sceneStream::readFloat(in);
    polygonOffsetY = sceneStream::readFloat(in);
    // The record holds the texture's name, which is looked up here to get the id; save does the
    // reverse.
    texture = TextureManager::getInstance()->getTextureId(sceneStream::read<std::string>(in));
}

void LightProperties::save(std::ostream& out) const
{
    using sceneStream::write;
    write(out, size);
    write(out, red);
    write(out, green);
    write(out, blue);
    write(out, flicker);
    sceneStream::writeBool(out, castsShadows);
    write(out, shadowOriginX);
    write(out, shadowOriginY);
    write(out, polygonOffsetX);
    write(out, polygonOffsetY);
    write(out, textureNameOf(texture));
}

PolygonData makeLightPolygon(const LightProperties& properties)
{
    // Only size, colour and texture go in; the polygon offset and flicker are left to the caller.
    constexpr float kLightDepth = 0.0f;
    constexpr float kLightParallax = 1.0f;
    return makeRectPolygon(properties.size, properties.size, properties.texture, kLightDepth, kLightParallax,
                           kTextureTileWorld, properties.red, properties.green, properties.blue, 0.0f);
}
