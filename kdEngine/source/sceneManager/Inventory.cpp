/*
 * Stores a character's items and deletes them with it, the listed ones from last to first and then
 * the current one.
 */
#include "sceneManager/Inventory.h"

#include "sceneManager/EqItem.h"

#include <algorithm>
#include <cstdio>

Inventory::Inventory(Player* owner, int capacity) : owner(owner), capacity(capacity) {}

Inventory::~Inventory()
{
    for (auto item = items.rbegin(); item != items.rend(); ++item)
        delete *item;
    items.clear();
    delete current;
    current = nullptr;
}

bool Inventory::add(EqItem* item)
{
    // The current item is not counted, so a capacity of 8 allows 9 items in all; a null left in
    // the list does take a place.
    if (!item || static_cast<int>(items.size()) >= capacity)
        return false;
    if (std::find(items.begin(), items.end(), item) != items.end())
    {
        std::printf("jest juz taki obiekt EqItem\n");
        return false;
    }
    item->inventory = this;
    items.push_back(item);
    return true;
}
