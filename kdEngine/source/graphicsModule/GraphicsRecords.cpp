/*
 * Ties record kinds to their static read functions in three tables: additions, graphics records
 * and texture modifiers. The classes are named outright in these calls, so the linker has to keep
 * their code even when the engine is linked as a static library.
 */
#include "graphicsModule/GraphicsRecords.h"

#include "graphicsModule/Gr_Modifier.h"
#include "graphicsModule/GraphicsObject.h"
#include "graphicsModule/GraphicsRecordFactory.h"
#include "graphicsModule/LightAdd.h"
#include "graphicsModule/LightReaderAdd.h"
#include "graphicsModule/ParticleEmiter.h"
#include "graphicsModule/StaticWaterGraphics.h"
#include "graphicsModule/TexcoordChanger.h"
#include "graphicsModule/TriangleMesh.h"
#include "graphicsModule/WaterGraphics.h"
#include "sceneManager/AdditionFactory.h"

// Run this before the first scene is read. In the graphics table a repeated call stores the same
// pointer under the same tag.
void registerGraphicsRecords()
{
    AdditionFactory::registerReader(ParticleEmiter::kType, &ParticleEmiter::readRecord);
    AdditionFactory::registerReader(LightAdd::kType, &LightAdd::readRecord);
    AdditionFactory::registerReader(LightReaderAdd::kType, &LightReaderAdd::readRecord);
    GraphicsRecordFactory::registerReader(kGraphicsTriangleMesh, &TriangleMesh::readRecord);
    GraphicsRecordFactory::registerReader(kGraphicsWater, &WaterGraphics::readMovingRecord);
    GraphicsRecordFactory::registerReader(kGraphicsStaticWater, &StaticWaterGraphics::readStillRecord);
    Gr_Modifier::registerReader(TexcoordChanger::kType, &TexcoordChanger::readRecord);
}
