#include "chapters/ChapterHarness.h"

#include "graphicsModule/ParticleEmiter.h"
#include "graphicsModule/RenderContext.h"

#include <algorithm>

// Additive particles add their colour whatever their alpha, but in the lit band the alpha test drops
// each fragment whose alpha is at or below the cut-off first: an emitter drawn there whose colours
// carry no alpha shows nothing at all, however bright its colours. Sparks that mark a hazard or a
// save must be seen, so every emitter a map starts with either carries alpha or is drawn in front.
namespace {
class ChapterParticlesTest : public ChapterTest, public testing::WithParamInterface<int>
{
};

TEST_P(ChapterParticlesTest, EveryEmitterInTheLitBandCarriesAlphaAboveTheCut)
{
    ASSERT_TRUE(startChapter(GetParam()));
    int emitters = 0;
    for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
        for (So_Addition* addition : object->additions)
            if (const auto* emitter = dynamic_cast<const ParticleEmiter*>(addition))
            {
                ++emitters;
                const ParticleProperties& p = emitter->properties;
                if (p.depth > kLitBandTop)
                    continue;
                const btVector3 at = positionOf(object);
                EXPECT_GT(std::max(p.startColor[3], p.endColor[3]), kAlphaCutoff)
                    << "the emitter on " << (object->name() ? *object->name() : std::string("an unnamed object"))
                    << " at (" << at.x() << ", " << at.y() << "), depth " << p.depth << ", draws nothing";
            }
    std::printf("chapter %d: %d emitters\n", GetParam(), emitters);
}

INSTANTIATE_TEST_SUITE_P(Chapters, ChapterParticlesTest, testing::Range(1, 16),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Chapter" + std::to_string(info.param);
                         });
} // namespace
