#pragma once
#include "sceneManager/So_Addition.h"

#include <string>
#include <utility>
#include <vector>

class Player;

// What the person's character says when it touches the owner (type 0): its lines, each shown for
// its duration. A once-only dialog speaks at the first touch, even over what is being said; another
// speaks again each time the character, still touching, has fallen silent. A line "qq<n>" (longer
// than the two letters) stands for language text n.
class DialogAdd : public So_Addition
{
public:
    static constexpr int kType = 0;
    // Longer lines are refused when read.
    static constexpr size_t kMaxLine = 4096;

    using Line = std::pair<std::string, int>;

    DialogAdd(std::vector<Line> lines, bool once, bool used = false)
        : So_Addition(kType), lines(std::move(lines)), once(once), used(used)
    {
    }

    void save(std::ostream& out) const override;
    void unlock() override { used = false; }
    void lock() override { used = true; }
    void update(SceneObject* owner) override;

    // Null for a record without lines: such a dialog says nothing and is not kept.
    static So_Addition* readRecord(std::istream& in, int type);
    // The text a line stands for: a language text for "qq<n>", else the line itself.
    static std::string spokenText(const std::string& line);

    std::vector<Line> lines;
    bool once;
    bool used;

private:
    void say(Player& listener) const;
};
