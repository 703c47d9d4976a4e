#pragma once
#include "sceneManager/So_Addons/CallbackAdd.h"

#include <string>

// The script language's front door: script text into chains, and chain records in scene files.

// Splits the text at single blanks (two blanks make an empty word, tabs and line breaks stay inside
// words) and builds the chain. The caller owns the head; an empty text gives an element that does
// nothing.
CallbackAdd* parseScript(const std::string& text);
// The element of the first word, built with what it takes of the words and the rest of the chain
// behind it; null for no words.
CallbackAdd* createCallbackAdd(ScriptWords& words);
// Whether a type code belongs to a script element.
bool isScriptType(int type);
// Hands the reader of every script record to the addition factory; safe to call again.
void registerScriptReaders();
