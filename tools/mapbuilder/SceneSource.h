#pragma once
#include "graphicsModule/PolygonData.h"
#include "sceneManager/SceneData.h"
#include "sceneManager/SceneFile.h"

#include <map>
#include <string>
#include <vector>

// A readable scene source (one command a line, '#' starts a comment) turned into engine objects
// and joints. The drawing settings carry over from line to line.
//
//   ambient R G B | music NAME (the rest of the line; "-" for none)
//   texture NAME|none | colour R G B A | depth D | parallax P | mode 0|1|2
//   box X Y HW HH [options] | circle X Y R [options] | polygon X Y x0 y0 x1 y1 ... [options]
//   ridge BASEY x0 h0 x1 h1 ...          a skyline of body-less convex pieces
//   forcefield X Y HW HH FX FY [as L]   | destruction X Y HW HH [options] [pair A B]...
//   grid COUNT COLUMNS X Y DX DY HW HH [options]   boxes and circles in turn
//   player X Y [as L]                    the person's character, standing with its centre at (X, Y)
//   character X Y R [options]            a plain talking character: a round body in the current style
//   enemy X Y [state S] [speed V] [waypoint X Y]... [as L]   an enemy centred at (X, Y): state 1
//                                        hunts (the default), 0 walks its waypoints only, 3 stands
//   pool LEFT BOTTOM RIGHT SURFACE [still] [param P] [as L]   a body of water that floats and splashes
//   damage AMOUNT MIN_IMPULSE | health HIT_POINTS | push STRENGTH   gameplay additions on the object above
//   dialog once|repeat, then say DURATION TEXT... per line   a dialog on the object above
//   script WORDS...                      a script chain on the object above
//   hinge L X Y [to L2 X Y] [limit LO HI] [motor V I]
//   spring L|world X Y L|world X Y [turn LO HI] [slide LX LY UX UY] [springs E0 E1 E5]
// options: mass M (0, static), friction F, restitution R, kind K, as LABEL, decor (no body),
// ghost (a body without contact response: its touches are listed, it pushes nothing), buoyancy B,
// static (a character's body that only scripts move).
class SceneSource
{
public:
    // Raises std::runtime_error with "FILE:LINE: what" on a bad line.
    void parseFile(const std::string& path);

    SceneData scene;
    SceneTail tail;

private:
    struct Style
    {
        int textureId = -1;
        float colour[4] = {1, 1, 1, 1};
        float depth = 0;
        float parallax = 1;
        int textureMode = 1;
    };
    struct Body
    {
        float mass = 0;
        float friction = 0.5f;
        float restitution = 0;
        int kind = 1;
        bool decor = false;
        bool ghost = false;
        // A character that only scripts move: a static body whatever its mass.
        bool fixed = false;
        // Casts no shadow: for the invisible things (triggers, veils) that a lamp must not outline.
        bool noShadow = false;
        // Water lifts a body by this share of its weight: above 1 it floats.
        float buoyancy = 0.7f;
        std::string label;
    };

    void parseLine(const std::vector<std::string>& words);
    // The commands that add objects or joints, each read by its own member.
    using AddCommand = void (SceneSource::*)(const std::vector<std::string>&);
    static const std::map<std::string, AddCommand> kAddCommands;
    void addBox(const std::vector<std::string>& words);
    void addCircle(const std::vector<std::string>& words);
    void addPolygon(const std::vector<std::string>& words);
    void addForcefield(const std::vector<std::string>& words);
    void addDestruction(const std::vector<std::string>& words);
    void addWall(const std::vector<std::string>& words);
    void addGrid(const std::vector<std::string>& words);
    void addRidge(const std::vector<std::string>& words);
    void addPlayer(const std::vector<std::string>& words);
    void addPool(const std::vector<std::string>& words);
    void addEnemy(const std::vector<std::string>& words);
    // The physics kind and contact response the options ask for.
    static void applyBody(class PhysicsObject* physics, class GraphicsObject* graphics, const Body& body);
    void addCharacter(const std::vector<std::string>& words);
    void addDecorPolygon(float x, float y, const std::vector<float>& points);
    // The polygon of these points in the current texture, colour, depth and parallax.
    PolygonData styledPolygon(const std::vector<float>& points) const;
    void addHinge(const std::vector<std::string>& words);
    void addSpring(const std::vector<std::string>& words);
    // Reads the key-value options from position `from` on.
    Body options(const std::vector<std::string>& words, size_t from, std::vector<long long>* pairs = nullptr);
    void place(class SceneObject* object, const std::string& label);
    int indexOf(const std::string& label) const;

    Style style;
    std::map<std::string, int> labels;
};
