/*
 * Reads a scene source line by line and fills the scene's objects and joints and its tail. Drawing
 * commands change the current style, which stays in force for the objects made by later lines;
 * shape commands build an object from it and pass it to place, which records its label and appends
 * it. Hinge and spring lines find their bodies through those labels, so an object must stand above
 * the joints that use it. Additions attach to the latest object. Helpers raise exceptions without
 * a position, and parseFile adds the file and line number.
 */
#include "SceneSource.h"

#include "AdditionLines.h"
#include "GraphicsLines.h"
#include "SourceValues.h"

#include "graphicsModule/PhysicsGraphicsObject.h"
#include "graphicsModule/PolygonData.h"
#include "graphicsModule/StaticWaterGraphics.h"
#include "graphicsModule/TextureManager.h"
#include "graphicsModule/TransformGraphicsObject.h"
#include "graphicsModule/WaterGraphics.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "physicsModule/myGeneric6DofSpringConstraint.h"
#include "sceneManager/DestructionObject.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/Forcefield.h"
#include "sceneManager/ObjectDesc.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/So_Addons/ScriptWords.h"
#include "sceneManager/So_Addons/WaterAddition.h"
#include "sceneManager/TestPlayer.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace {
// Tells where the points of a polygon end and its options begin. strtod must consume the whole
// word: 12 passes, while 12abc stops at the a. An empty word also leaves end at the terminator, so
// it is excluded separately.
bool isNumber(const std::string& word)
{
    char* end = nullptr;
    std::strtod(word.c_str(), &end);
    return !word.empty() && *end == '\0';
}

std::vector<std::string> split(const std::string& line)
{
    std::vector<std::string> words;
    // Everything from the first # is dropped; without one, find gives npos and substr keeps the
    // whole line.
    std::istringstream in(line.substr(0, line.find('#')));
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}
} // namespace

void SceneSource::parseFile(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error(path + ": cannot be read");
    std::string line;
    int number = 0;
    while (std::getline(in, line))
    {
        // Counted before blank and comment lines are skipped, so the number in an error message
        // matches the line in an editor.
        ++number;
        std::vector<std::string> words = split(line);
        if (words.empty())
            continue;
        // music, say and script are handled here rather than in parseLine because they need the
        // raw line, with its blanks, instead of the split words.
        try
        {
            if (words[0] == "music")
            {
                // The rest of the line, blanks and all.
                size_t at = line.find("music") + 5;
                // Searched in the uncut line, so a # after the word music belongs to the value. A
                // missing value or a single - means no music.
                size_t start = line.find_first_not_of(" \t", at);
                tail.music = start == std::string::npos ? "" : line.substr(start);
                if (tail.music == "-")
                    tail.music.clear();
                continue;
            }
            if (words[0] == "say")
            {
                // Unlike music and script, a say line loses its # comment, while its inner blanks
                // are kept.
                addDialogLine(scene.objects, line.substr(0, line.find('#')));
                continue;
            }
            if (words[0] == "script")
            {
                // A script chain for the object above, its text as written after the word.
                if (scene.objects.empty())
                    throw std::runtime_error("a script needs an object above it");
                size_t start = line.find_first_not_of(" \t", line.find("script") + 6);
                if (start == std::string::npos)
                    throw std::runtime_error("a script needs words");
                std::string text = line.substr(start);
                // Trims blanks at the end, and the carriage return that a CR LF source can leave
                // there.
                text = text.substr(0, text.find_last_not_of(" \t\r") + 1);
                scene.objects.back()->addAddition(parseScript(text));
                continue;
            }
            parseLine(words);
        }
        catch (const std::exception& error)
        {
            // Catching std::exception also covers what the standard library raises, such as
            // out_of_range from words.at or a failed stoll. The first bad line ends the reading,
            // and objects placed by earlier lines stay in the scene.
            throw std::runtime_error(path + ":" + std::to_string(number) + ": " + error.what());
        }
    }
}

// Maps a command word to the method that builds it; parseLine calls the method with the whole
// line, so word 0 is the command and values start at 1. A new shape needs an entry here and a
// method of the same signature.
const std::map<std::string, SceneSource::AddCommand> SceneSource::kAddCommands = {
    {"box", &SceneSource::addBox},
    {"circle", &SceneSource::addCircle},
    {"polygon", &SceneSource::addPolygon},
    {"forcefield", &SceneSource::addForcefield},
    {"destruction", &SceneSource::addDestruction},
    {"grid", &SceneSource::addGrid},
    {"ridge", &SceneSource::addRidge},
    {"wall", &SceneSource::addWall},
    {"hinge", &SceneSource::addHinge},
    {"spring", &SceneSource::addSpring},
    {"player", &SceneSource::addPlayer},
    {"character", &SceneSource::addCharacter},
    {"pool", &SceneSource::addPool},
    {"enemy", &SceneSource::addEnemy},
};

// Tries the settings first, then the table of shapes, then the addition and graphics parsers,
// which return false for a command that is not theirs. Only when all have declined is the command
// unknown. A word claimed by an earlier step therefore never reaches a later one.
void SceneSource::parseLine(const std::vector<std::string>& words)
{
    const std::string& command = words[0];
    if (command == "ambient")
    {
        tail.r = number(words, 1);
        tail.g = number(words, 2);
        tail.b = number(words, 3);
    }
    else if (command == "texture")
    {
        if (words.size() < 2)
            throw std::runtime_error("texture needs a name");
        // none stores -1, for no texture. A failed lookup is negative as well, so the check below
        // has to compare the word to tell the two apart.
        style.textureId = words[1] == "none" ? -1 : TextureManager::getInstance()->getTextureId(words[1]);
        if (words[1] != "none" && style.textureId < 0)
            throw std::runtime_error("no such texture: " + words[1]);
    }
    else if (command == "colour")
        for (int i = 0; i < 4; ++i)
            style.colour[i] = number(words, 1 + i);
    else if (command == "depth")
        style.depth = number(words, 1);
    else if (command == "parallax")
        style.parallax = number(words, 1);
    else if (command == "mode")
        style.textureMode = static_cast<int>(number(words, 1));
    else if (auto shape = kAddCommands.find(command); shape != kAddCommands.end())
        (this->*shape->second)(words);
    else if (parseAdditionLine(words, scene.objects))
        return;
    else if (parseGraphicsLine(words, scene.objects,
                               {style.textureId, style.colour, style.depth, style.parallax, style.textureMode}))
        return;
    else
        throw std::runtime_error("unknown command " + command);
}

// Reads the trailing options shared by the shape commands, from word from to the end of the line.
// Options with a value step i onto it, and the loop then steps past it. pair is accepted only when
// the caller passes a vector for it; elsewhere it is an unknown option, and so is an as with no
// label behind it.
SceneSource::Body SceneSource::options(const std::vector<std::string>& words, size_t from,
                                       std::vector<long long>* pairs)
{
    Body body;
    for (size_t i = from; i < words.size(); ++i)
    {
        const std::string& key = words[i];
        if (key == "decor")
            body.decor = true;
        else if (key == "ghost")
            body.ghost = true;
        else if (key == "static")
            body.fixed = true;
        else if (key == "noshadow")
            body.noShadow = true;
        else if (key == "buoyancy")
            body.buoyancy = number(words, ++i);
        else if (key == "mass")
            body.mass = number(words, ++i);
        else if (key == "friction")
            body.friction = number(words, ++i);
        else if (key == "restitution")
            body.restitution = number(words, ++i);
        else if (key == "kind")
            body.kind = static_cast<int>(number(words, ++i));
        else if (key == "as" && i + 1 < words.size())
            body.label = words[++i];
        else if (key == "pair" && pairs && i + 2 < words.size())
        {
            // Both numbers go into one flat list, which therefore has an even length: pair 3 1
            // pair 4 2 gives 3, 1, 4, 2.
            pairs->push_back(std::stoll(words[++i]));
            pairs->push_back(std::stoll(words[++i]));
        }
        else
            throw std::runtime_error("unknown option " + key);
    }
    return body;
}

// Applies the options that are set on the finished parts instead of going through ObjectDesc. The
// shadow comes before the physics test so that it also works for an object without a body.
void SceneSource::applyBody(PhysicsObject* physics, GraphicsObject* graphics, const Body& body)
{
    if (graphics && body.noShadow)
        graphics->setCastsShadow(0);
    if (!physics)
        return;
    physics->kind = body.kind;
    physics->buoyancy = body.buoyancy;
    // The flag is added to those already set. Bullet still detects contacts of such a body but
    // does not push anything apart.
    if (body.ghost)
        physics->body->setCollisionFlags(physics->body->getCollisionFlags() |
                                         btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

// Reads all options and checks the label before the enemy is created, so a bad line leaves nothing
// half built.
void SceneSource::addEnemy(const std::vector<std::string>& words)
{
    const float x = number(words, 1), y = number(words, 2);
    int32_t state = EvilPlayer::kHunting;
    // Starts from the default of a fresh PlayerStatistics, so a line without speed leaves the
    // usual value in place.
    float speed = PlayerStatistics().speed;
    std::vector<btVector3> waypoints;
    std::string label;
    for (size_t at = 3; at < words.size(); ++at)
    {
        const std::string& key = words[at];
        if (key == "state")
            state = static_cast<int32_t>(number(words, ++at));
        else if (key == "speed")
            speed = number(words, ++at);
        else if (key == "waypoint")
        {
            const float wx = number(words, at + 1), wy = number(words, at + 2);
            waypoints.emplace_back(wx, wy, 0);
            // Skips the two coordinates; the loop's own step then moves to the next option.
            at += 2;
        }
        else if (key == "as" && at + 1 < words.size())
            label = words[++at];
        else
            throw std::runtime_error("unknown enemy option " + key);
    }
    if (!label.empty() && labels.count(label))
        throw std::runtime_error("label used twice: " + label);
    auto* enemy = new EvilPlayer();
    enemy->move(x, y);
    enemy->state = state;
    enemy->statistics.speed = speed;
    enemy->setWaypoints(std::move(waypoints));
    place(enemy, label);
}

void SceneSource::addPool(const std::vector<std::string>& words)
{
    float left = number(words, 1), bottom = number(words, 2), right = number(words, 3), surface = number(words, 4);
    if (right <= left || surface <= bottom)
        throw std::runtime_error("a pool needs its right above its left and its surface above its bottom");
    size_t at = 5;
    bool still = false;
    float parameter = 0;
    // still and param must come directly after the rectangle, in either order. The first other
    // word ends this loop, and options reads from there: in pool 0 0 10 5 still as lake it starts
    // at as. A still after that point is an unknown option.
    for (; at < words.size(); ++at)
    {
        if (words[at] == "still")
            still = true;
        else if (words[at] == "param")
            parameter = number(words, ++at);
        else
            break;
    }
    Body body = options(words, at);
    // The lambda refers to this local copy, so makePool has to call it before addPool returns.
    const Style drawn = style;
    // makePool asks the lambda for the drawing and supplies its rectangle. The return type is
    // spelled out because the two returns give different pointer types.
    SceneObject* pool = WaterAddition::makePool(
        left, bottom, right, surface,
        [&drawn, still](float l, float b, float r, float s) -> StaticWaterGraphics* {
            const float* c = drawn.colour;
            if (still)
                return new StaticWaterGraphics(l, b, r, s, drawn.textureId, drawn.depth, drawn.parallax,
                                               drawn.textureMode, c[0], c[1], c[2], c[3]);
            return new WaterGraphics(l, b, r, s, drawn.textureId, drawn.depth, drawn.parallax, drawn.textureMode, c[0],
                                     c[1], c[2], c[3]);
        },
        parameter);
    place(pool, body.label);
}

// The last step for each object built in this class: it settles the outline's direction, registers
// the label and appends the object.
void SceneSource::place(SceneObject* object, const std::string& label)
{
    // Every outline we build runs counter-clockwise, so a lamp lights the side of a body that faces it and
    // the body's shadow falls behind it.
    if (object->graphics &&
        (object->graphics->type == kGraphicsTransform || object->graphics->type == kGraphicsPhysics))
        windCounterClockwise(static_cast<GraphicsObjecte*>(object->graphics)->polygon);
    if (!label.empty())
    {
        if (labels.count(label))
            throw std::runtime_error("label used twice: " + label);
        // The size before the append is the index the object is about to get, so this must stay
        // above push_back: with two objects present the new one is labelled 2. Joints rely on
        // these indices, so objects must not be removed or reordered while lines are read.
        labels[label] = static_cast<int>(scene.objects.size());
    }
    scene.objects.push_back(object);
}

// Gives the object's index, or -1 for world, which bodyOf turns into the fixed body. world is
// tested before the labels, so it is a reserved name. Only objects from lines above can be found.
int SceneSource::indexOf(const std::string& label) const
{
    if (label == "world")
        return -1;
    auto found = labels.find(label);
    if (found == labels.end())
        throw std::runtime_error("no object labelled " + label);
    return found->second;
}

void SceneSource::addBox(const std::vector<std::string>& words)
{
    // Words 1 to 4 are the centre and the half sizes, so the options start at 5.
    Body body = options(words, 5);
    // The first argument asks for a physics body, which decor turns off.
    ObjectDesc desc(!body.decor, body.friction, body.restitution, body.mass, style.textureMode, style.parallax,
                    style.textureId, style.depth, style.colour[0], style.colour[1], style.colour[2], style.colour[3]);
    ObjectParts parts = makeBoxObject(desc, number(words, 1), number(words, 2), number(words, 3), number(words, 4));
    applyBody(parts.physics, parts.graphics, body);
    place(new SceneObject(parts.physics, parts.graphics, parts.kind), body.label);
}

void SceneSource::addCircle(const std::vector<std::string>& words)
{
    // A circle takes one size instead of two, so its options start one word earlier than those of
    // a box.
    Body body = options(words, 4);
    ObjectDesc desc(!body.decor, body.friction, body.restitution, body.mass, style.textureMode, style.parallax,
                    style.textureId, style.depth, style.colour[0], style.colour[1], style.colour[2], style.colour[3]);
    ObjectParts parts = makeCircleObject(desc, number(words, 1), number(words, 2), number(words, 3));
    applyBody(parts.physics, parts.graphics, body);
    place(new SceneObject(parts.physics, parts.graphics, parts.kind), body.label);
}

void SceneSource::addPolygon(const std::vector<std::string>& words)
{
    float x = number(words, 1);
    float y = number(words, 2);
    std::vector<float> points;
    size_t at = 3;
    // The number of points is not given; the first word that is not a number starts the options.
    while (at < words.size() && isNumber(words[at]))
        points.push_back(number(words, at++));
    // Six numbers are three x, y pairs, the fewest that enclose an area; an odd count would leave
    // a point without its y.
    if (points.size() < 6 || points.size() % 2 != 0)
        throw std::runtime_error("a polygon needs three or more points");
    Body body = options(words, at);

    PolygonData data = styledPolygon(points);

    GraphicsObject* graphics;
    PhysicsObject* physics = nullptr;
    if (body.decor)
        graphics = new TransformGraphicsObject(data, x, y);
    else
    {
        // The body comes first because the drawing is built around it.
        physics = PhysicsObject::makePolygonBody(points, x, y, body.restitution, body.friction, body.mass);
        graphics = new PhysicsGraphicsObject(data, physics);
        applyBody(physics, graphics, body);
    }
    // styledPolygon leaves the texture coordinates at zero; they are worked out here, once the
    // drawing exists.
    graphics->updateTexcoords();
    place(new SceneObject(physics, graphics, body.decor ? SceneObject::kKindBodyless : SceneObject::kKindPlain),
          body.label);
}

void SceneSource::addPlayer(const std::vector<std::string>& words)
{
    Body body = options(words, 3);
    auto* player = new TestPlayer();
    // The player is created at its start position and move shifts it from there, so the start is
    // subtracted: were kStartX 10, a wanted x of 25 would be a move of 15.
    player->move(number(words, 1) - TestPlayer::kStartX, number(words, 2) - TestPlayer::kStartY);
    // Set after the move because it is taken from the new origin: 50 units to the right of the
    // player.
    player->aimPoint = player->origin() + btVector3(50, 0, 0);
    place(player, body.label);
}

void SceneSource::addCharacter(const std::vector<std::string>& words)
{
    Body body = options(words, 4);
    if (body.decor)
        throw std::runtime_error("a character needs a body");
    // static gives mass 0, which Bullet treats as immovable. Otherwise a positive mass is kept,
    // and zero or less becomes 1, so that a character can move unless it is declared static.
    const float mass = body.fixed ? 0.0f : (body.mass > 0 ? body.mass : 1);
    ObjectDesc desc(true, body.friction, body.restitution, mass, style.textureMode, style.parallax, style.textureId,
                    style.depth, style.colour[0], style.colour[1], style.colour[2], style.colour[3]);
    ObjectParts parts = makeCircleObject(desc, number(words, 1), number(words, 2), number(words, 3));
    applyBody(parts.physics, parts.graphics, body);
    place(new Player(parts.physics, parts.graphics, SceneObject::kKindPlayer), body.label);
}

// A skyline over a flat base, drawn as one convex piece per segment (polygons are drawn convex).
void SceneSource::addRidge(const std::vector<std::string>& words)
{
    float base = number(words, 1);
    std::vector<float> points;
    for (size_t at = 2; at < words.size(); ++at)
        points.push_back(number(words, at));
    // Four numbers are two points, the least that make one segment.
    if (points.size() < 4 || points.size() % 2 != 0)
        throw std::runtime_error("a ridge needs two or more points x, height");
    // Neighbouring segments share a point, so i advances by one pair while four numbers are read:
    // three points give two pieces.
    for (size_t i = 0; i + 3 < points.size(); i += 2)
    {
        float x0 = points[i], h0 = points[i + 1], x1 = points[i + 2], h1 = points[i + 3];
        float centre = (x0 + x1) / 2;
        // Corners are relative to the piece's position, and heights count from the base. Base 2
        // with points 0 5 10 3 gives a piece at (5, 2) with corners (-5, 0), (-5, 5), (5, 3), (5,
        // 0). place corrects the direction they run in.
        addDecorPolygon(centre, base, {x0 - centre, 0, x0 - centre, h0, x1 - centre, h1, x1 - centre, 0});
    }
}

// A body-less wall over a world rectangle with rectangles cut out of it, laid as boxes in vertical
// strips: what lies further back shows through the cuts (the colours of a puzzle, water).
void SceneSource::addWall(const std::vector<std::string>& words)
{
    struct Span
    {
        float left, bottom, right, top;
    };
    auto span = [&](size_t at) {
        Span s{number(words, at), number(words, at + 1), number(words, at + 2), number(words, at + 3)};
        // Refuses empty and inverted rectangles, for the wall as well as its cuts; the strip logic
        // below relies on left below right.
        if (s.right <= s.left || s.top <= s.bottom)
            throw std::runtime_error("a wall's rectangles need their left below their right and bottom below top");
        return s;
    };
    const Span whole = span(1);
    std::vector<Span> cuts;
    size_t at = 5;
    while (at < words.size())
    {
        if (words[at] != "cut")
            throw std::runtime_error("a wall takes only cut L B R T after its rectangle");
        cuts.push_back(span(at + 1));
        // The word cut and its four numbers.
        at += 5;
    }
    // The strip borders are the wall's sides and each cut edge strictly inside them. No cut can
    // then begin or end in the middle of a strip. A wall 0 0 10 10 with cut 2 3 4 6 gives the
    // borders 0, 2, 4, 10.
    std::vector<float> xs{whole.left, whole.right};
    for (const Span& c : cuts)
        for (float x : {c.left, c.right})
            if (x > whole.left && x < whole.right)
                xs.push_back(x);
    std::sort(xs.begin(), xs.end());
    // unique only drops equal neighbours, so the sort has to come first. A border left in twice
    // would make a strip of no width.
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    const ObjectDesc desc(false, 0.5f, 0, 0, style.textureMode, style.parallax, style.textureId, style.depth,
                          style.colour[0], style.colour[1], style.colour[2], style.colour[3]);
    for (size_t i = 0; i + 1 < xs.size(); ++i)
    {
        const float x0 = xs[i], x1 = xs[i + 1];
        std::vector<std::pair<float, float>> holes;
        // Strict comparisons leave out a cut that only touches the strip's side.
        for (const Span& c : cuts)
            if (c.left < x1 && c.right > x0)
                holes.emplace_back(c.bottom, c.top);
        // Ordered by bottom edge, so the strip can be filled in one pass upwards.
        std::sort(holes.begin(), holes.end());
        // The height up to which the strip is settled, either laid or cut out.
        float y = whole.bottom;
        auto lay = [&](float y0, float y1) {
            // Nothing is laid where holes overlap, or where one starts at or below the wall's
            // bottom.
            if (y1 - y0 <= 0)
                return;
            ObjectParts parts = makeBoxObject(desc, (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2);
            parts.graphics->setCastsShadow(0);
            place(new SceneObject(parts.physics, parts.graphics, parts.kind), "");
        };
        for (const auto& [b, t] : holes)
        {
            // Lays the wall between the settled height and the next hole; min keeps the box within
            // the wall when a hole starts above its top. In the example the middle strip gets a
            // box from 0 to 3.
            lay(y, std::min(b, whole.top));
            // max keeps y from falling back when a hole ends inside an earlier, taller one.
            y = std::max(y, t);
        }
        // The rest above the last hole, 6 to 10 in the example; a strip without holes is laid here
        // in one piece. That wall comes to four boxes.
        lay(y, whole.top);
    }
}

// Gives the points the current style. The per-point lists must agree in length: eight numbers are
// four points, with eight texture coordinates and sixteen colour values. The coordinates are
// placeholders until the caller runs updateTexcoords on the finished drawing.
PolygonData SceneSource::styledPolygon(const std::vector<float>& points) const
{
    PolygonData data;
    data.positions = points;
    data.texcoords.assign(points.size(), 0.0f);
    for (size_t i = 0; i < points.size() / 2; ++i)
        data.colors.insert(data.colors.end(), style.colour, style.colour + 4);
    data.textureId = style.textureId;
    data.parallax = style.parallax;
    data.depth = style.depth;
    data.textureMode = style.textureMode;
    return data;
}

// Places an unlabelled polygon without a body; the points are relative to x, y.
void SceneSource::addDecorPolygon(float x, float y, const std::vector<float>& points)
{
    PolygonData data = styledPolygon(points);
    GraphicsObject* graphics = new TransformGraphicsObject(data, x, y);
    graphics->updateTexcoords();
    place(new SceneObject(nullptr, graphics, SceneObject::kKindBodyless), "");
}

void SceneSource::addForcefield(const std::vector<std::string>& words)
{
    // Words 1 to 4 are the box, and 5 and 6 go to the Forcefield itself, so the options start at
    // 7.
    Body body = options(words, 7);
    ObjectDesc desc(true, 0, 0, 0, style.textureMode, style.parallax, style.textureId, style.depth, style.colour[0],
                    style.colour[1], style.colour[2], style.colour[3]);
    ObjectParts parts = makeBoxObject(desc, number(words, 1), number(words, 2), number(words, 3), number(words, 4));
    place(new Forcefield(number(words, 5), number(words, 6), parts.physics, parts.graphics, parts.kind), body.label);
}

void SceneSource::addDestruction(const std::vector<std::string>& words)
{
    std::vector<long long> values;
    // Passing values is what allows pair on this line.
    Body body = options(words, 5, &values);
    ObjectDesc desc(true, body.friction, body.restitution, body.mass, style.textureMode, style.parallax,
                    style.textureId, style.depth, style.colour[0], style.colour[1], style.colour[2], style.colour[3]);
    ObjectParts parts = makeBoxObject(desc, number(words, 1), number(words, 2), number(words, 3), number(words, 4));
    std::vector<DestructionObject::Pair> pairs;
    // Takes the flat list two at a time: 3, 1, 4, 2 becomes (3, 1) and (4, 2).
    for (size_t i = 0; i + 1 < values.size(); i += 2)
        pairs.emplace_back(values[i], values[i + 1]);
    place(new DestructionObject(parts.physics, parts.graphics, std::move(pairs)), body.label);
}

void SceneSource::addGrid(const std::vector<std::string>& words)
{
    int count = static_cast<int>(number(words, 1));
    int columns = static_cast<int>(number(words, 2));
    // columns divides the index below, so zero must be refused; a count of zero is valid and
    // places nothing.
    if (count < 0 || columns <= 0)
        throw std::runtime_error("a grid needs a count and a positive number of columns");
    float x = number(words, 3), y = number(words, 4), dx = number(words, 5), dy = number(words, 6);
    float halfWidth = number(words, 7), halfHeight = number(words, 8);
    Body body = options(words, 9);
    ObjectDesc desc(!body.decor, body.friction, body.restitution, body.mass, style.textureMode, style.parallax,
                    style.textureId, style.depth, style.colour[0], style.colour[1], style.colour[2], style.colour[3]);
    for (int i = 0; i < count; ++i)
    {
        // Boxes and circles alternate, starting with a box; a circle takes halfWidth as its size
        // and ignores halfHeight.
        bool round = (i % 2) == 1;
        // The remainder is the column and the whole quotient the row: with 3 columns, index 5 is
        // column 2 of row 1, at x + 2 dx, y + dy.
        float cx = x + dx * static_cast<float>(i % columns);
        float cy = y + dy * static_cast<float>(i / columns);
        ObjectParts parts =
            round ? makeCircleObject(desc, cx, cy, halfWidth) : makeBoxObject(desc, cx, cy, halfWidth, halfHeight);
        place(new SceneObject(parts.physics, parts.graphics, parts.kind), "");
    }
}

namespace {
// Turns an index from indexOf into the body a joint needs: -1 gives the fixed body, and an object
// without physics, such as decor or water, is refused.
btRigidBody& bodyOf(const SceneData& scene, int index)
{
    if (index < 0)
        return *fixedBody();
    if (!scene.objects[index]->physics)
        throw std::runtime_error("a joint needs bodies");
    return *scene.objects[index]->physics->body;
}
} // namespace

void SceneSource::addHinge(const std::vector<std::string>& words)
{
    int a = indexOf(words.at(1));
    // The first body must be an object; world is allowed only after to.
    if (a < 0)
        throw std::runtime_error("a hinge hangs on an object");
    btVector3 pivotA(number(words, 2), number(words, 3), 0);
    size_t at = 4;
    btHingeConstraint* hinge;
    // The scene lies in the x, y plane, so hinges turn about z.
    const btVector3 axis(0, 0, 1);
    // With to, the hinge joins two bodies, each pivot given in its own body's frame. Without it,
    // Bullet pins the object to the point in the world where its pivot is now, so the object must
    // already be in position.
    if (at < words.size() && words[at] == "to")
    {
        int b = indexOf(words.at(at + 1));
        btVector3 pivotB(number(words, at + 2), number(words, at + 3), 0);
        hinge = new btHingeConstraint(bodyOf(scene, a), bodyOf(scene, b), pivotA, pivotB, axis, axis, true);
        at += 4;
    }
    else
        hinge = new btHingeConstraint(bodyOf(scene, a), pivotA, axis, true);
    // Stored before the options are read, so the scene already holds the joint if one of them
    // raises an error.
    scene.joints.push_back(hinge);
    for (; at < words.size(); ++at)
    {
        if (words[at] == "limit")
        {
            // The angles are in radians; the fixed values are Bullet's softness, bias and
            // relaxation factors.
            hinge->setLimit(number(words, at + 1), number(words, at + 2), 0.9f, 0.3f, 1.0f);
            at += 2;
        }
        else if (words[at] == "motor")
        {
            // The values are the target angular velocity and the largest motor impulse.
            hinge->enableAngularMotor(true, number(words, at + 1), number(words, at + 2));
            at += 2;
        }
        else
            throw std::runtime_error("unknown hinge option " + words[at]);
    }
}

void SceneSource::addSpring(const std::vector<std::string>& words)
{
    int a = indexOf(words.at(1));
    btVector3 frameA(number(words, 2), number(words, 3), 0);
    int b = indexOf(words.at(4));
    btVector3 frameB(number(words, 5), number(words, 6), 0);
    // Either end may be world, but not both, as nothing would be left to move.
    if (a < 0 && b < 0)
        throw std::runtime_error("a spring needs one object");
    // Both frames have identity rotation, so the joint's axes are those of the bodies, and only
    // the attachment points differ.
    auto* spring = new myGeneric6DofSpringConstraint(bodyOf(scene, a), bodyOf(scene, b),
                                                     btTransform(btMatrix3x3::getIdentity(), frameA),
                                                     btTransform(btMatrix3x3::getIdentity(), frameB));
    scene.joints.push_back(spring);
    for (size_t at = 7; at < words.size(); ++at)
    {
        if (words[at] == "turn")
        {
            // Equal limits lock an axis in Bullet, so the zeros in both calls keep the joint from
            // turning about x and y. Only z gets the given range.
            spring->setAngularLowerLimit(btVector3(0, 0, number(words, at + 1)));
            spring->setAngularUpperLimit(btVector3(0, 0, number(words, at + 2)));
            at += 2;
        }
        else if (words[at] == "slide")
        {
            // The order is lower x, lower y, upper x, upper y; z stays locked at 0, which keeps
            // the bodies in the plane.
            spring->setLinearLowerLimit(btVector3(number(words, at + 1), number(words, at + 2), 0));
            spring->setLinearUpperLimit(btVector3(number(words, at + 3), number(words, at + 4), 0));
            at += 4;
        }
        else if (words[at] == "motor")
        {
            // Rotational motors are numbered on their own from 0, so 2 is the turn about z.
            btRotationalLimitMotor* turn = spring->getRotationalLimitMotor(2);
            turn->m_enableMotor = true;
            turn->m_targetVelocity = number(words, at + 1);
            turn->m_maxMotorForce = number(words, at + 2);
            at += 2;
        }
        else if (words[at] == "springs")
        {
            // Springs number all six axes together, 0 to 2 for sliding and 3 to 5 for turning, so
            // these are x, y and the turn about z, the last being motor 2 above.
            const int axes[3] = {0, 1, 5};
            for (int i = 0; i < 3; ++i)
            {
                spring->enableSpring(axes[i], true);
                // The three values are the rest positions in the order of axes: x, y, then the
                // angle.
                spring->setEquilibriumPoint(axes[i], number(words, at + 1 + i));
            }
            at += 3;
        }
        else
            throw std::runtime_error("unknown spring option " + words[at]);
    }
}
