#include "sceneManager/So_Addons/HealthAdd.h"

#include "sceneManager/SceneObject.h"
#include "sceneManager/SceneStream.h"

#include <climits>

void HealthAdd::save(std::ostream& out) const
{
    So_Addition::save(out);
    sceneStream::write(out, hitPoints);
}

void HealthAdd::update(SceneObject* owner)
{
    if (owner && hitPoints <= 0)
        owner->breakApart();
}

void HealthAdd::loseHitPoints(SceneObject&, int amount)
{
    // Held at the int's range: a huge hit or a negative one must not wrap around.
    long long left = static_cast<long long>(hitPoints) - amount;
    hitPoints = static_cast<int32_t>(left < INT_MIN ? INT_MIN : (left > INT_MAX ? INT_MAX : left));
}

So_Addition* HealthAdd::readRecord(std::istream& in, int)
{
    return new HealthAdd(sceneStream::read<int>(in));
}
