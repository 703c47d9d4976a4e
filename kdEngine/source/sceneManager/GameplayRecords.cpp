/*
 * Ties the type number of each gameplay addition to the static function that reads its record, so
 * the factory can rebuild the addition from the number alone; a new gameplay addition needs its
 * own line here to be readable.
 */
#include "sceneManager/GameplayRecords.h"

#include "sceneManager/AdditionFactory.h"
#include "sceneManager/So_Addons/DamageAdd.h"
#include "sceneManager/So_Addons/DialogAdd.h"
#include "sceneManager/So_Addons/ForcefieldAdd.h"
#include "sceneManager/So_Addons/HealthAdd.h"
#include "sceneManager/So_Addons/WaterAddition.h"

void registerGameplayRecords()
{
    AdditionFactory::registerReader(DialogAdd::kType, &DialogAdd::readRecord);
    AdditionFactory::registerReader(DamageAdd::kType, &DamageAdd::readRecord);
    AdditionFactory::registerReader(HealthAdd::kType, &HealthAdd::readRecord);
    AdditionFactory::registerReader(ForcefieldAdd::kType, &ForcefieldAdd::readRecord);
    AdditionFactory::registerReader(WaterAddition::kType, &WaterAddition::readRecord);
}
