/*
 * Handlers for script words that record found secrets, make characters mutter and run the extra
 * events of secrets 6, 9 and 10; SECRET6 leads to SECRET6SPAWN through a script it starts, and
 * SECRET10CHECK leads to SECRET10 in the same way.
 */
#pragma once

class SceneObject;
class So_Addition;

// The script words of the fifteen secrets.
// Each is called with the object whose script fired (null in a global script) and the firing
// element.

void onSECRET15TALK(SceneObject* owner, So_Addition* element);
void onSECRET15(SceneObject* owner, So_Addition* element);
void onSECRET1(SceneObject* owner, So_Addition* element);
void onSECRET2(SceneObject* owner, So_Addition* element);
void onSECRET3(SceneObject* owner, So_Addition* element);
void onSECRET4(SceneObject* owner, So_Addition* element);
// Made to be called again and again: while the owner has no text running, a random draw, 1 in 300
// for this word, decides whether it speaks.
void onSECRET4TALK(SceneObject* owner, So_Addition* element);
void onSECRET4TALK1(SceneObject* owner, So_Addition* element);
void onSECRET4TALK2(SceneObject* owner, So_Addition* element);
void onSECRET5(SceneObject* owner, So_Addition* element);
void onSECRET5TALK(SceneObject* owner, So_Addition* element);
void onSECRET6(SceneObject* owner, So_Addition* element);
void onSECRET6SPAWN(SceneObject* owner, So_Addition* element);
void onSECRET7(SceneObject* owner, So_Addition* element);
void onSECRET8(SceneObject* owner, So_Addition* element);
void onSECRET9(SceneObject* owner, So_Addition* element);
void onSECRET9KILLPLAYER(SceneObject* owner, So_Addition* element);
void onSECRET9TALK(SceneObject* owner, So_Addition* element);
void onSECRET10(SceneObject* owner, So_Addition* element);
// Does nothing while more than ten enemies besides the player remain; then it starts SECRET10 and
// clears the owner's additions, so it fires once.
void onSECRET10CHECK(SceneObject* owner, So_Addition* element);
void onSECRET11(SceneObject* owner, So_Addition* element);
void onSECRET11TALK(SceneObject* owner, So_Addition* element);
void onSECRET12(SceneObject* owner, So_Addition* element);
void onSECRET13(SceneObject* owner, So_Addition* element);
void onSECRET14(SceneObject* owner, So_Addition* element);
