#include "graphicsModule/TextureManager.h"

TextureManager* TextureManager::instance = nullptr;

TextureManager* TextureManager::getInstance()
{
    if (!instance)
        instance = new TextureManager();
    return instance;
}

void TextureManager::destroy()
{
    delete instance;
    instance = nullptr;
}
