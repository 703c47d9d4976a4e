#pragma once
#include <cstddef>
#include <string>
#include <vector>

class InputFrame;
class InputObject;

// The panels the menus, tips and story texts are built from. Each returns a new frame that the
// caller hands to the InputModule (or to a parent frame).

// A half-transparent dark grey panel with its lower left corner at (x, y).
InputFrame* makePanelFrame(float x, float y, float width, float height);

// Flows the objects into rows no wider than maxWidth, first row at the top, on a panel that just
// holds them. Objects are never split; one wider than maxWidth sits alone on its row.
InputFrame* layoutFrame(const std::vector<InputObject*>& objects, float maxWidth, float offset);
// The same, with the objects at the indices in rowStarts opening a row of their own.
InputFrame* layoutFrame(const std::vector<InputObject*>& objects, float maxWidth, float offset,
                        const std::vector<size_t>& rowStarts);

// The text word by word (split at every blank, so two blanks make an empty word), each word a
// Text followed by a blank, flowed as layoutFrame does.
InputFrame* makeTextFrame(const std::string& text, float maxWidth, float offset, float letterSize, float r, float g,
                          float b);
// The same for several paragraphs, each opening a row of its own.
InputFrame* makeTextFrame(const std::vector<std::string>& paragraphs, float maxWidth, float offset, float letterSize,
                          float r, float g, float b);

// The words makeTextFrame makes: every piece between blanks, none after a blank at the very end.
std::vector<std::string> splitWords(const std::string& text);
