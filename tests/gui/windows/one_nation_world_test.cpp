// The population and production windows over the generated full-size world after one nation has
// taken every land province by the game's own change of owner: the windows list every pop and every
// state it lists (colonies only with a factory), sort them by each key, scroll to the end and hover
// every element with its tooltip, and the game is unchanged. Run under the sanitizers with the leak
// check on, this walks the largest lists either window can meet.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gamerules/economy/production.hpp"
#include "gamerules/population/demographics.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "gui/frame/ingame_root.hpp"
#include "gui/framework/container.hpp"
#include "gui/windows/population/population_window.hpp"
#include "gui/windows/production/production_header.hpp"
#include "gui/windows/production/production_window.hpp"
#include "network/save_stream.hpp"
#include "tests/support/all_of.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/window_world.hpp"
#include "worldgen/worldgen.hpp"

namespace one_nation_world_test {

namespace {

template<typename Item>
std::vector<Item> by_index(std::vector<Item> v) {
	std::sort(v.begin(), v.end(), [](auto a, auto b) { return a.index() < b.index(); });
	return v;
}

// Scrolls the list to its last item and back to the first: the rows then show the list's ends.
template<typename List>
void scroll_to_both_ends(sys::state& s, List& list) {
	ASSERT_FALSE(list.rows.empty());
	if(list.items.size() <= list.rows.size())
		return;
	ASSERT_NE(list.slider, nullptr);
	int32_t const overflow = int32_t(list.items.size() - list.rows.size());
	list.slider->update_raw_value(s, overflow);
	list.update_rows(s);
	EXPECT_EQ(list.rows.back()->content, list.items.back());
	for(int32_t k = 0; k < 3; ++k)
		(void)list.on_scroll(s, 0, 0, -1.0f, sys::key_modifiers{}); // past the end: stays there
	EXPECT_EQ(list.rows.back()->content, list.items.back());
	list.slider->update_raw_value(s, 0);
	list.update_rows(s);
	EXPECT_EQ(list.rows.front()->content, list.items.front());
}

TEST(one_nation_world, the_population_and_production_windows_list_every_pop_and_state_of_the_world) {
	test_support::temp_dir folder;
	std::string error;
	ASSERT_TRUE(worldgen::generate(worldgen::options{3, 1.0}, folder.path(), error)) << error;
	test_support::window_world w(folder.path());
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;

	// The nation that owns the most land provinces takes all the others (ties by id).
	auto const land = ui::icon_provinces_of(s, ui::icon_provinces::land);
	ASSERT_FALSE(land.empty());
	std::vector<int32_t> owned(c.nation_size(), 0);
	for(auto p : land)
		if(auto const n = c.province_ownership.nation[p])
			++owned[n.index()];
	auto const most = std::max_element(owned.begin(), owned.end());
	dcon::nation_id const player = dcon::nation_id::from_index(int32_t(most - owned.begin()));
	ASSERT_TRUE(player);
	for(auto p : land) {
		if(c.province_ownership.nation[p] != player) {
			ASSERT_TRUE(provinces::change_province_owner(s, p, player)) << "province " << p.index();
		}
	}
	provinces::update_connected_regions(s);
	provinces::update_nation_province_statistics(s);
	demographics::regenerate_from_pop_data(s);
	s.local_player_nation = player;

	// What the nation holds now, from the pops' and provinces' own columns.
	std::vector<dcon::pop_id> pops;
	size_t located = 0;
	for(auto p : land)
		for(auto l : c.pop_location_of_province(p)) {
			(void)l;
			++located;
		}
	for(uint32_t i = 0; i < c.pop_size(); ++i) {
		auto const pop = dcon::pop_id::from_index(int32_t(i));
		if(c.province_ownership.nation[c.pop_get_province(pop)] == player)
			pops.push_back(pop);
	}
	ASSERT_EQ(pops.size(), located); // every pop of the land is the nation's
	ASSERT_GT(pops.size(), 1000u);
	std::vector<dcon::state_instance_id> states;
	for(auto o : c.state_ownership_of_nation(player))
		states.push_back(dcon::state_instance_id(o));
	ASSERT_GT(states.size(), 1u);
	// The production window lists the states that are no colony, and a colony once it has a factory.
	std::vector<dcon::state_instance_id> listed_states;
	for(auto st : states)
		if(!c.province.is_colonial.get(c.state_instance.capital[st]) || economy::state_factory_count(s, st) > 0)
			listed_states.push_back(st);
	ASSERT_GT(listed_states.size(), 1u);
	size_t stated = 0; // each land province lies in one of them
	for(auto st : states)
		for(auto p : c.abstract_state_membership_of_state(c.state_instance.definition[st])) {
			EXPECT_EQ(c.province_ownership.nation[p], player);
			++stated;
		}
	EXPECT_EQ(stated, land.size());
	auto const before = network::state_checksum(s);

	ui::build_ingame_ui(s);
	int32_t hovered = 0;

	// The population window: every pop, the nation and each of its states (collapsed) on the left.
	auto* population = dynamic_cast<ui::population_window*>(w.open(ui::window_id::population));
	ASSERT_NE(population, nullptr);
	ASSERT_TRUE(population->pop_list && population->location_list);
	population->dispatch_update(s);
	EXPECT_EQ(by_index(population->pop_list->items), pops);
	EXPECT_EQ(population->location_list->items.size(), 1 + states.size());
	auto const pop_sorts = test_support::all_of<ui::pop_sort_button>(*population);
	ASSERT_GE(pop_sorts.size(), 10u);
	for(auto* button : pop_sorts) {
		button->button_action(s);
		EXPECT_EQ(population->sort_key, button->key);
		ASSERT_EQ(population->pop_list->items.size(), pops.size()) << "key " << int(button->key);
	}
	EXPECT_EQ(by_index(population->pop_list->items), pops);
	scroll_to_both_ends(s, *population->pop_list);
	scroll_to_both_ends(s, *population->location_list);
	hovered += w.hover_subtree(*population);
	// The details panel on the last pop of the list, as its row's click opens it.
	ASSERT_NE(population->details_panel, nullptr);
	ui::pop_details_request request{population->pop_list->items.back().value, 1};
	ui::typed_payload payload(request);
	(void)population->dispatch_broadcast(s, payload);
	EXPECT_EQ(ui::population_window_details_pop(s), population->pop_list->items.back());
	hovered += w.hover_subtree(*population->details_panel);

	// The production window: those states, by each sort order.
	auto* production = dynamic_cast<ui::production_window*>(w.open(ui::window_id::production));
	ASSERT_NE(production, nullptr);
	ASSERT_NE(production->state_list, nullptr);
	production->dispatch_update(s);
	ASSERT_TRUE(production->show_empty_states);
	EXPECT_EQ(by_index(production->state_list->items), by_index(listed_states));
	auto const state_sorts = test_support::all_of<ui::production_sort_button>(*production);
	ASSERT_GE(state_sorts.size(), 3u);
	for(auto* button : state_sorts) {
		button->button_action(s);
		EXPECT_EQ(production->state_list->sort_order, button->order);
		ASSERT_EQ(production->state_list->items.size(), listed_states.size()) << "order " << int(button->order);
	}
	EXPECT_EQ(by_index(production->state_list->items), by_index(listed_states));
	scroll_to_both_ends(s, *production->state_list);
	hovered += w.hover_subtree(*production);

	EXPECT_GT(hovered, int32_t(pop_sorts.size() + state_sorts.size()));
	EXPECT_TRUE(network::state_checksum(s) == before) << "a window changed the game";
	RecordProperty("pops", int(pops.size()));
	RecordProperty("states", int(states.size()));
	RecordProperty("states_listed", int(listed_states.size()));
	RecordProperty("elements_hovered", hovered);
}

} // namespace

} // namespace one_nation_world_test
