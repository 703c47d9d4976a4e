#pragma once

// Puts the readers of the gameplay additions (dialogs, damage, health, forcefields, water) into the
// addition factory. Whatever reads scene files calls it before the first read; calling it again
// changes nothing.
void registerGameplayRecords();
