#pragma once
#include <ctime>
#include <functional>
#include <string>

class SceneObject;
class So_Addition;

// The built-in script words that every chapter uses: fades, zoom, talk, saving, the movement and
// simulation locks, and the removal of scripts, objects and joints.
// Each is called with the object whose script fired (null in a global script) and the firing
// element.

void onZOOMIN(SceneObject* owner, So_Addition* element);
void onFADEALLTOWHITE(SceneObject* owner, So_Addition* element);
void onFADEALLTOBLUE(SceneObject* owner, So_Addition* element);
void onFADEALLHALFWHITE(SceneObject* owner, So_Addition* element);
void onFADEALLTOBLACK(SceneObject* owner, So_Addition* element);
void onFADESCENETOWHITE(SceneObject* owner, So_Addition* element);
void onREMOVEALLGUI(SceneObject* owner, So_Addition* element);
void onFADENORMAL(SceneObject* owner, So_Addition* element);
void onFADEALLTONORMAL(SceneObject* owner, So_Addition* element);
void onSTOPTALK(SceneObject* owner, So_Addition* element);
void onCUTOFF(SceneObject* owner, So_Addition* element);
void onCUTON(SceneObject* owner, So_Addition* element);
void onISAVEGAME(SceneObject* owner, So_Addition* element);
void onSAVEGAME(SceneObject* owner, So_Addition* element);
void onTALK1(SceneObject* owner, So_Addition* element);
void onTALK2(SceneObject* owner, So_Addition* element);
void onTALK21(SceneObject* owner, So_Addition* element);
void onTALK22(SceneObject* owner, So_Addition* element);
void onTALK23(SceneObject* owner, So_Addition* element);
void onTALK24(SceneObject* owner, So_Addition* element);
void onTALK25(SceneObject* owner, So_Addition* element);
void onTALK26(SceneObject* owner, So_Addition* element);
void onTALK27(SceneObject* owner, So_Addition* element);
void onXNXX(SceneObject* owner, So_Addition* element);
void onXNXX1(SceneObject* owner, So_Addition* element);
void onXNXX2(SceneObject* owner, So_Addition* element);
void onXNXX3(SceneObject* owner, So_Addition* element);
void onREMOVEJOINT(SceneObject* owner, So_Addition* element);
void onCHAPTER1CUT(SceneObject* owner, So_Addition* element);
void onLOCKMOVEMENT(SceneObject* owner, So_Addition* element);
void onUNLOCKMOVEMENT(SceneObject* owner, So_Addition* element);
void onLOCKSIM(SceneObject* owner, So_Addition* element);
void onUNLOCKSIM(SceneObject* owner, So_Addition* element);
void onENDCHAPTER(SceneObject* owner, So_Addition* element);
void onREMOVESCRIPT(SceneObject* owner, So_Addition* element);
void onREMOVEOBJECT(SceneObject* owner, So_Addition* element);

// The local time a save is named after; tests install a fixed one.
extern std::function<std::tm()> saveClock;
// "save" + year-month-day + "_" + hour;minute;second + ".kdm", the numbers without leading zeros.
std::string saveFileName(const std::tm& when);
// The staged save that SAVEGAME starts as a global script.
extern const char* const kSaveSequenceScript;
