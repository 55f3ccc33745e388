#pragma once
// Builders of the catalog's fixed tables, called once by the Catalog constructor.

#include <vector>

#include "game/data/catalog.h"

namespace game::tables {

Table make_maps();
Table make_rb_cast();
Table make_rig_params();
// The procedural characters followed by one free entry per cast member, in cast order.
Table make_characters(const Table& rb_cast);
Table make_outfits();
Table make_dances();
Table make_trains();
Table make_boards();
std::vector<Record> make_shop_tabs();
std::vector<Record> make_mission_pool();

}  // namespace game::tables
