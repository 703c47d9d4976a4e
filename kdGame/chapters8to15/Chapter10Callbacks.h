#pragma once

class SceneObject;
class So_Addition;
class Player;

// The script words of chapter 10.
// Each is called with the object whose script fired (null in a global script) and the firing
// element.
// The CH10PERSON words are called only for a character, which they are given.

void onCHAPTER10TEXT(SceneObject* owner, So_Addition* element);
void onCH10SKALY(SceneObject* owner, So_Addition* element);
void onCH10A1(SceneObject* owner, So_Addition* element);
void onCH10WROTA(SceneObject* owner, So_Addition* element);
void onCH10WROTA1(SceneObject* owner, So_Addition* element);
void onCH10WROTA2(SceneObject* owner, So_Addition* element);
void onCH10FLICK(SceneObject* owner, So_Addition* element);
void onCH10CHECKDEATH(SceneObject* owner, So_Addition* element);
void onCH10DZ(SceneObject* owner, So_Addition* element);
void onCH10PERSON1(Player* person, So_Addition* element);
void onCH10PERSON2(Player* person, So_Addition* element);
void onCH10PERSON3(Player* person, So_Addition* element);
void onCH10PERSON4(Player* person, So_Addition* element);
void onCH10PERSON5(Player* person, So_Addition* element);
void onCH10PERSON6(Player* person, So_Addition* element);
void onCH10PERSON7(Player* person, So_Addition* element);
void onCH10PERSON8(Player* person, So_Addition* element);
void onCH10PERSON9(Player* person, So_Addition* element);
void onCH10PERSON10(Player* person, So_Addition* element);
void onCH10PERSON11(Player* person, So_Addition* element);
void onCH10PERSON12(Player* person, So_Addition* element);
void onCH10PERSON13(Player* person, So_Addition* element);
