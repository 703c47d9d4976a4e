#pragma once
#include <vector>

class EqItem;
class Player;

// A character's items: one current item and the others in a list (which may hold a null, left
// there when an item was selected while none was current). Owned by its Player; owns the items.
class Inventory
{
public:
    Inventory(Player* owner, int capacity);
    ~Inventory();
    Inventory(const Inventory&) = delete;
    Inventory& operator=(const Inventory&) = delete;

    // Refuses a full list and an item that is already in it.
    bool add(EqItem* item);

    Player* owner = nullptr;
    int capacity = 0;
    EqItem* current = nullptr;
    std::vector<EqItem*> items;
};
