// The game-over window: its two rows of great powers, the leading nations below them, and the
// player panel's statistics of the local player's nation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/interface/interface_records.hpp"
#include "gamerules/economy/economy.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "gui/elements/texts.hpp"
#include "gui/windows/frontend/end_game_window.hpp"
#include "tests/support/window_world.hpp"
#include "text/formats.hpp"

namespace end_game_test {

namespace {

dcon::nation_id nth(sys::state const& s, size_t i) {
	return dcon::nation_id::from_index(int32_t(i % s.container.nation_size()));
}

void set_great_powers(sys::state& s, size_t count) {
	s.great_powers.clear();
	for(size_t i = 0; i < count; ++i)
		s.great_powers.push_back(sys::great_nation{sys::date{}, nth(s, i)});
}

// Nations that own land, as many as asked for: the fixture's, then new ones.
void make_landed_nations(sys::state& s, size_t count) {
	auto& c = s.container;
	while(c.nation_size() < count)
		(void)c.create_nation();
	for(size_t i = 0; i < count; ++i)
		if(c.nation.owned_province_count[nth(s, i)] == 0)
			c.nation.owned_province_count[nth(s, i)] = 1;
}

std::vector<dcon::nation_id> second_rank(sys::state const& s) {
	std::vector<dcon::nation_id> out;
	ui::end_game_second_rank_nations(s, out);
	return out;
}

size_t visible_rows(ui::end_game_nation_box& box) {
	size_t n = 0;
	for(auto* r : box.subelements)
		n += r->is_visible() ? 1 : 0;
	return n;
}

struct end_game_world : test_support::window_world {
	ui::end_game_window* window = nullptr;
	end_game_world() {
		if(*this)
			window = dynamic_cast<ui::end_game_window*>(open(ui::window_id::end_game));
	}
	template<typename T = ui::element>
	T* child(std::string_view name) {
		return window ? dynamic_cast<T*>(window->find_child_by_name(s(), name)) : nullptr;
	}
	std::string text_of(std::string_view panel_child) {
		auto* panel = child("player_window");
		auto* t = panel ? dynamic_cast<ui::simple_text*>(panel->find_child_by_name(s(), panel_child)) : nullptr;
		return t ? t->text : std::string("<missing>");
	}
};

TEST(end_game, the_great_powers_fill_two_rows_of_four) {
	end_game_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.window, nullptr);
	auto& s = w.s();
	auto* first = w.child<ui::end_game_nation_box>("great_powers_list");
	auto* second = w.child<ui::end_game_nation_box>("great_powers_list2");
	ASSERT_TRUE(first && second);
	struct row {
		size_t powers, in_first, in_second;
	};
	make_landed_nations(s, 8);
	for(size_t i = 0; i < 8; ++i)
		s.container.nation.is_great_power.set(nth(s, i), true);
	for(auto const r : {row{8, 4, 4}, row{6, 4, 2}, row{3, 3, 0}, row{0, 0, 0}}) {
		set_great_powers(s, r.powers);
		w.window->dispatch_update(s);
		EXPECT_EQ(visible_rows(*first), r.in_first) << r.powers;
		EXPECT_EQ(visible_rows(*second), r.in_second) << r.powers;
	}
	// A row shows its own nation, the rest of the window the player's.
	set_great_powers(s, 6);
	w.window->dispatch_update(s);
	ASSERT_GE(second->subelements.size(), 2u);
	EXPECT_EQ(second->subelements[1]->nation, nth(s, 5));
	dcon::nation_id asked;
	ui::typed_payload query(asked);
	(void)second->subelements[1]->on_message(s, query);
	EXPECT_EQ(query.get<dcon::nation_id>() ? *query.get<dcon::nation_id>() : dcon::nation_id{}, nth(s, 5));
	// An entry whose nation lost its land (or its status) that day is passed over: the rows close up.
	set_great_powers(s, 8);
	s.container.nation.owned_province_count[nth(s, 1)] = 0;
	s.container.nation.is_great_power.set(nth(s, 6), false);
	w.window->dispatch_update(s);
	EXPECT_EQ(visible_rows(*first), 4u);
	EXPECT_EQ(visible_rows(*second), 2u);
	ASSERT_GE(first->subelements.size(), 4u);
	EXPECT_EQ(first->subelements[1]->nation, nth(s, 2));
	EXPECT_EQ(first->subelements[3]->nation, nth(s, 4));
	ASSERT_GE(second->subelements.size(), 2u);
	EXPECT_EQ(second->subelements[0]->nation, nth(s, 5));
	EXPECT_EQ(second->subelements[1]->nation, nth(s, 7));
}

TEST(end_game, the_second_rank_skips_great_powers_and_stops_at_its_quota) {
	end_game_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	ASSERT_GE(s.container.nation_size(), 5u);
	make_landed_nations(s, 5);
	auto const a = nth(s, 0), b = nth(s, 1), c = nth(s, 2), d = nth(s, 3), e = nth(s, 4);
	for(auto n : {a, b, c, d, e})
		s.container.nation.is_great_power.set(n, false);
	s.container.nation.is_great_power.set(a, true);
	s.container.nation.is_great_power.set(c, true);
	s.nations_by_rank = {a, b, c, d, e};
	struct row {
		float colonial_rank, great_nations;
		std::vector<dcon::nation_id> expected;
	};
	float const nan = std::numeric_limits<float>::quiet_NaN();
	row const rows[] = {
		{4.0f, 2.0f, {b, d}},     // quota 2 within the first four ranks
		{5.0f, 4.0f, {b}},        // quota 1
		{3.0f, 0.0f, {b}},        // only the first three ranks are looked at
		{16.0f, 8.0f, {b, d, e}}, // fewer ranked nations than the define
		{4.5f, 2.9f, {b}},        // whole parts: quota trunc(1.6) = 1, ranks below trunc(4.5)
		{nan, 2.0f, {}},
		{2.0f, 4.0f, {}},         // no quota
	};
	for(auto const& r : rows) {
		s.defines.colonial_rank = r.colonial_rank;
		s.defines.great_nations_count = r.great_nations;
		EXPECT_EQ(second_rank(s), r.expected) << r.colonial_rank << " " << r.great_nations;
	}
	s.defines.colonial_rank = 16.0f;
	s.defines.great_nations_count = 8.0f;
	// The ranking ends at its first 0: entries past it are left over from earlier days.
	s.nations_by_rank = {a, b, c, dcon::nation_id{}, d, e};
	EXPECT_EQ(second_rank(s), (std::vector<dcon::nation_id>{b}));
	// A nation without land is passed over.
	s.nations_by_rank = {a, b, c, d, e};
	s.container.nation.owned_province_count[d] = 0;
	EXPECT_EQ(second_rank(s), (std::vector<dcon::nation_id>{b, e}));
	s.container.nation.owned_province_count[d] = 1;
	s.defines.colonial_rank = 4.0f;
	s.defines.great_nations_count = 2.0f;
	auto* box = w.child<ui::end_game_nation_box>("second_rank_list");
	ASSERT_NE(box, nullptr);
	w.window->dispatch_update(s);
	EXPECT_EQ(visible_rows(*box), 2u);
}

// The nations the three lists show, in the order a person reads them.
std::vector<dcon::nation_id> listed(end_game_world& w) {
	std::vector<dcon::nation_id> out;
	for(auto const* name : {"great_powers_list", "great_powers_list2", "second_rank_list"}) {
		auto* box = w.child<ui::end_game_nation_box>(name);
		if(!box) {
			ADD_FAILURE() << "no list " << name;
			continue;
		}
		for(auto* r : box->subelements)
			if(r->is_visible())
				out.push_back(r->nation);
	}
	return out;
}

TEST(end_game, the_rebels_and_an_annexed_player_stand_in_no_list) {
	end_game_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.window, nullptr);
	auto& s = w.s();
	auto& c = s.container;
	auto const rebels = w.nation_of("REB");
	auto const player = w.nation_of("COR");
	auto const annexer = w.nation_of("ARN");
	ASSERT_TRUE(rebels && player && annexer);
	ASSERT_EQ(c.nation.owned_province_count[rebels], 0);
	ASSERT_NE(std::find(s.nations_by_rank.begin(), s.nations_by_rank.begin() + 16, rebels), s.nations_by_rank.begin() + 16)
		<< "the rebels rank among the leading nations of the fixture";
	s.local_player_nation = player;
	auto const tag_of = [&](dcon::nation_id n) {
		auto const id = c.identity_holder_of_nation(n);
		return id ? nations::identifying_int_to_tag(c.national_identity.identifying_int[dcon::national_identity_id(id.value)])
							: std::string("no identity");
	};

	// Every nation that owns land, once, and nothing else.
	auto const each_landed_once = [&](char const* when) {
		auto const shown = listed(w);
		for(auto n : c.nation_range()) {
			auto const times = std::count(shown.begin(), shown.end(), n);
			EXPECT_EQ(times, c.nation.owned_province_count[n] != 0 ? 1 : 0)
				<< when << ": " << tag_of(n) << " shown " << times << " times";
		}
	};
	w.window->dispatch_update(s);
	ASSERT_TRUE(c.nation.is_great_power.get(player)) << "the player's nation is a great power of the fixture";
	each_landed_once("at the start");

	// The player's nation loses its last province: the day's cleanup removes it and the game is over
	// before the great powers are looked at again, so its entry is still there.
	std::vector<dcon::province_id> owned;
	for(auto p : c.province_ownership_of_nation(player))
		owned.push_back(p);
	ASSERT_FALSE(owned.empty());
	for(auto p : owned)
		ASSERT_TRUE(provinces::change_province_owner(s, p, annexer));
	nations::cleanup_dead_nations(s);
	ASSERT_EQ(c.nation.owned_province_count[player], 0);
	ASSERT_TRUE(std::any_of(s.great_powers.begin(), s.great_powers.end(), [&](auto const& g) { return g.nation == player; }));
	w.window->dispatch_update(s);
	each_landed_once("after the annexation");
}

TEST(end_game, the_player_panel_counts_the_players_nation) {
	end_game_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.window, nullptr);
	auto& s = w.s();
	auto& c = s.container;
	auto const n = s.local_player_nation;
	ASSERT_TRUE(n);
	c.nation.stockpiles.get(n, economy::money) = 0.5f;
	int64_t techs = 0;
	for(auto t : c.technology_range()) {
		bool const on = (t.index() % 2) == 0;
		c.nation.active_technologies.set(n, t, on);
		techs += on ? 1 : 0;
	}
	int64_t regiments = 0;
	for(auto a : c.army_control_of_controller(n))
		regiments += int64_t(c.army_membership_of_army(a).size());
	w.window->dispatch_update(s);
	EXPECT_EQ(w.text_of("country_money"), text::format_money(0.5f));
	EXPECT_EQ(w.text_of("provinces_value"), std::to_string(c.nation.owned_province_count[n]));
	EXPECT_EQ(w.text_of("technologies_value"), std::to_string(techs));
	EXPECT_EQ(w.text_of("army_value"), std::to_string(regiments));
	auto const other = nth(s, c.nation_size() - 1);
	s.local_player_nation = other;
	w.window->dispatch_update(s);
	int64_t ships = 0;
	for(auto v : c.navy_control_of_controller(other))
		ships += int64_t(c.navy_membership_of_navy(v).size());
	EXPECT_EQ(w.text_of("navy_value"), std::to_string(ships));
	// Without a nation the counts are zeros, not empty texts.
	s.local_player_nation = dcon::nation_id{};
	w.window->dispatch_update(s);
	EXPECT_EQ(w.text_of("factories_value"), "0");
	EXPECT_EQ(w.text_of("navy_value"), "0");
	EXPECT_EQ(w.text_of("inventions_value"), "0");
	// The flags stand on their side, moved from their place; the ledger button hides itself.
	auto* panel = w.child("player_window");
	ASSERT_NE(panel, nullptr);
	auto* flag1 = panel->find_child_by_name(s, "country_flag1");
	auto* flag2 = panel->find_child_by_name(s, "country_flag2");
	ASSERT_TRUE(flag1 && flag2);
	EXPECT_EQ(flag1->base_data.position_x, 10 + 21);
	EXPECT_EQ(flag1->base_data.position_y, 40 - 25);
	EXPECT_EQ(flag1->base_data.size_x, 40);
	EXPECT_EQ(flag1->base_data.size_y, 60);
	EXPECT_EQ(flag2->base_data.position_x, 90 + 24);
	auto* ledger = panel->find_child_by_name(s, "ledger_button");
	ASSERT_NE(ledger, nullptr);
	EXPECT_FALSE(ledger->is_visible());
}

} // namespace

} // namespace end_game_test
