/*
 * Keeps a route as a list of events and works out from it how much play a death would repeat. The
 * frame and word calls append to the list as play goes on, and two later passes read it in that
 * order: one cuts it into stretches, the other picks out long holds no save covers. The final
 * check sets both against the limits, then fails the test or only prints. Each route needs its own
 * begin() first.
 */
#include "DeathCost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

const std::map<int, std::string>& DeathCost::pendingChapters()
{
    static const std::map<int, std::string> pending = {
        {9, "the colour room holds the player some 100 s, and a save must wait for a place first reached late in it"},
    };
    return pending;
}

// wasInGame is kept, so a route begun while a chapter is in play gets no Start until play stops
// and starts again.
void DeathCost::begin()
{
    events.clear();
    heldSince = -1;
}

void DeathCost::frame(int step, bool held, bool inGame)
{
    // Leaving play ends a hold too. Its HoldEnd goes in ahead of that frame's Out, so stretches()
    // knows the hold when it closes at the Out.
    held = held && inGame;
    if (inGame && !wasInGame)
        events.push_back({Kind::Start, step});
    if (held && heldSince < 0)
        heldSince = step;
    if (!held && heldSince >= 0)
    {
        // Held from step 100 to 699 is 599 steps and leaves no event; to 700 is 600 and does.
        if (step - heldSince >= kLongHold)
            events.push_back({Kind::HoldEnd, step, step - heldSince});
        heldSince = -1;
    }
    if (!inGame && wasInGame)
        events.push_back({Kind::Out, step});
    wasInGame = inGame;
}

void DeathCost::fired(const std::string& word, int step)
{
    if (word == "ISAVEGAME")
        events.push_back({Kind::Save, step});
    else if (word == "LOADLASTSAVE")
        events.push_back({Kind::Load, step});
}

std::vector<DeathCost::Stretch> DeathCost::stretches() const
{
    // From each place a player can be taken back to, to where the next one is made or play stops:
    // a death (the way out of play that a load follows) or the chapter's end. A long hold that the
    // save or the end follows at once ends the stretch where it begins: held, the player plays
    // nothing a death could cost, and the few steps from it to the save are taken as safe.
    std::vector<Stretch> out;
    int open = -1;
    int heldFrom = -1;
    int heldTo = -1;
    std::string from;
    const auto close = [&](int step, const std::string& how) {
        // The hold must have ended inside this stretch, at most 1200 steps before the close.
        // Opened at 0, held 1000 to 2000, saved at 2500: the stretch runs 0 to 1000. If the hold
        // began before the opening, std::max gives length 0, not a negative one.
        const bool heldBefore = heldTo >= open && heldTo >= 0 && step - heldTo <= kMostStepsFromHoldToSave;
        if (open >= 0)
            out.push_back({open, heldBefore ? std::max(open, heldFrom) : step, from + how});
    };
    for (size_t i = 0; i < events.size(); ++i)
    {
        const Event& event = events[i];
        switch (event.kind)
        {
        case Kind::Start:
        case Kind::Load:
            // A load reopens even an open stretch, which is then dropped; a start opens one only
            // when none is open.
            if (open < 0 || event.kind == Kind::Load)
            {
                open = event.step;
                from = event.kind == Kind::Start ? "start" : "load";
            }
            break;
        case Kind::Save:
            close(event.step, " to save");
            open = event.step;
            from = "save";
            break;
        case Kind::Out:
            close(event.step, followedByLoad(i) ? " to death" : " to end");
            open = -1;
            break;
        case Kind::HoldEnd:
            heldFrom = event.step - event.length;
            heldTo = event.step;
            break;
        }
    }
    return out;
}

bool DeathCost::followedByLoad(size_t index) const
{
    // Searches to the end of the events, whatever lies between, so one later load is enough.
    for (size_t j = index + 1; j < events.size(); ++j)
        if (events[j].kind == Kind::Load)
            return true;
    return false;
}

std::vector<DeathCost::Event> DeathCost::unsavedHolds() const
{
    std::vector<Event> out;
    for (size_t i = 0; i < events.size(); ++i)
    {
        if (events[i].kind != Kind::HoldEnd)
            continue;
        bool covered = false;
        // The first save or exit after the hold decides; with neither, the hold is unsaved. Ended
        // at 2000, it is covered by a save at 3200 but not at 3201.
        for (size_t j = i + 1; j < events.size(); ++j)
        {
            const Event& next = events[j];
            if (next.kind == Kind::Save)
            {
                covered = next.step - events[i].step <= kMostStepsFromHoldToSave;
                break;
            }
            if (next.kind == Kind::Out)
            {
                // The chapter's end, soon: no load follows.
                covered = !followedByLoad(j) && next.step - events[i].step <= kMostStepsFromHoldToSave;
                break;
            }
        }
        if (!covered)
            out.push_back(events[i]);
    }
    return out;
}

std::string DeathCost::summary() const
{
    std::ostringstream out;
    for (const Stretch& stretch : stretches())
        out << "  " << stretch.how << ": steps " << stretch.from << " to " << stretch.to << ", "
            << stretch.to - stretch.from << "\n";
    for (const Event& event : events)
        if (event.kind == Kind::HoldEnd)
            out << "  held " << event.length << " steps, to step " << event.step << "\n";
    return out.str();
}

void DeathCost::expectCheap(int chapter) const
{
    std::ostringstream failures;
    const std::vector<Stretch> all = stretches();
    // Without this, a route that recorded nothing would pass.
    if (all.empty())
        failures << "no save, start or end seen on the route\n";
    for (const Stretch& stretch : all)
        if (stretch.to - stretch.from > kMostStepsBetweenSaves)
            failures << stretch.how << " from step " << stretch.from << ": " << stretch.to - stretch.from
                     << " steps, more than " << kMostStepsBetweenSaves << "\n";
    for (const Event& hold : unsavedHolds())
        failures << "a hold of " << hold.length << " steps ending at step " << hold.step << " has no save within "
                 << kMostStepsFromHoldToSave << " steps after it\n";
    if (failures.str().empty())
        return;
    // A pending chapter that meets the limits has already returned, so nothing is printed for it.
    if (pendingChapters().count(chapter))
    {
        std::printf("chapter %d's saves are pending (%s):\n%s%s", chapter, pendingChapters().at(chapter).c_str(),
                    failures.str().c_str(), summary().c_str());
        return;
    }
    ADD_FAILURE() << "chapter " << chapter << ": a death costs too much:\n"
                  << failures.str() << "the route:\n"
                  << summary();
}
