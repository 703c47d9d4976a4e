#pragma once
#include <string>
#include <vector>

class SceneObject;

// The scene source's lines for the gameplay additions, each on the object above:
//   damage AMOUNT MIN_IMPULSE     hurts what hits it at least that hard
//   health HIT_POINTS             breaks apart when they run out
//   push STRENGTH                 pushes what touches it along its up axis (1 is as strong as gravity)
//   dialog once|repeat            what the person's character says when it touches the object; its
//   say DURATION TEXT...          lines follow, each shown DURATION steps ("qq<n>" is language text n)
// Returns false for a line of another command; raises std::runtime_error for a bad one.
bool parseAdditionLine(const std::vector<std::string>& words, std::vector<SceneObject*>& objects);

// A "say" line (the whole source line, blanks kept) added to the dialog that ends the object above.
void addDialogLine(std::vector<SceneObject*>& objects, const std::string& line);
