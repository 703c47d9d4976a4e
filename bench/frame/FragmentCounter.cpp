/*
 * Measures a frame as a chain of back-to-back occlusion queries: an announced stage ends the
 * running query and, unless the frame is done, begins the next. attach() installs the observer,
 * observe() pairs stretch i with query i, and finish() removes the observer and reads the results.
 * The observer holds this counter's address, so the counter must stay in place from attach() to
 * finish().
 */
#include "frame/FragmentCounter.h"

#include <GL/gl.h>
#include <GL/glx.h>

namespace {
constexpr GLenum kSamplesPassed = 0x8914;
constexpr GLenum kQueryResult = 0x8866;

using GenQueries = void (*)(GLsizei, GLuint*);
using BeginQuery = void (*)(GLenum, GLuint);
using EndQuery = void (*)(GLenum);
using GetQueryObjectui64v = void (*)(GLuint, GLenum, unsigned long long*);

struct QueryCalls
{
    GenQueries gen = nullptr;
    BeginQuery begin = nullptr;
    EndQuery end = nullptr;
    GetQueryObjectui64v result = nullptr;
};

template <typename F> F lookUp(const char* name)
{
    return reinterpret_cast<F>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

const QueryCalls& calls()
{
    static const QueryCalls found = [] {
        QueryCalls c;
        c.gen = lookUp<GenQueries>("glGenQueries");
        c.begin = lookUp<BeginQuery>("glBeginQuery");
        c.end = lookUp<EndQuery>("glEndQuery");
        c.result = lookUp<GetQueryObjectui64v>("glGetQueryObjectui64v");
        return c;
    }();
    return found;
}
} // namespace

bool FragmentCounter::available()
{
    const QueryCalls& c = calls();
    return c.gen && c.begin && c.end && c.result;
}

void FragmentCounter::attach(GraphicsModule& observed)
{
    module = &observed;
    stretches.clear();
    open = false;
    module->frameObserver = [this](FrameStage stage, GraphicsObject* object) { observe(stage, object); };
}

void FragmentCounter::observe(FrameStage stage, GraphicsObject* object)
{
    const QueryCalls& c = calls();
    // OpenGL allows one active query per target, so the running one must end before the next
    // begins.
    if (open)
        c.end(kSamplesPassed);
    open = false;
    if (stage == FrameStage::Done)
        return;
    // Query names are kept from frame to frame; a frame takes as many as it has stretches.
    if (stretches.size() == queries.size())
    {
        GLuint name = 0;
        c.gen(1, &name);
        queries.push_back(name);
    }
    // The index is the stretch's own position, so this comes before the push_back: with two
    // stretches kept, the third takes queries[2].
    c.begin(kSamplesPassed, queries[stretches.size()]);
    open = true;
    stretches.push_back({stage, object, 0});
}

std::vector<FragmentCounter::Stretch> FragmentCounter::finish()
{
    const QueryCalls& c = calls();
    if (open)
        c.end(kSamplesPassed);
    open = false;
    if (module)
        module->frameObserver = nullptr;
    module = nullptr;
    // Asking for the result makes the processor wait for the renderer, so it is left until the
    // drawing is over.
    for (size_t i = 0; i < stretches.size(); ++i)
        c.result(queries[i], kQueryResult, &stretches[i].fragments);
    return std::move(stretches);
}
