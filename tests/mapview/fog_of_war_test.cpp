// The fog of war: who shares the player's vision, what units and borders reveal, and when the whole
// map is seen.
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "core/interface/interface_records.hpp"
#include "core/make_state.hpp"
#include "core/state.hpp"
#include "mapview/fog_of_war.hpp"

namespace fog_of_war_test {

namespace {

// Nations: the player, its subject and the subject's subject, an ally and the ally's subject, a
// nation at war on the player's side, their enemy.
enum : int32_t { player, subject, subjects_subject, ally, allys_subject, war_ally, enemy, nation_count };

class fog_world : public ::testing::Test {
protected:
	void SetUp() override {
		ASSERT_TRUE(c.province_resize(14));
		for(int32_t i = 0; i < nation_count; ++i)
			(void)c.create_nation();
		s.local_player_nation = n(player);
		s.user_settings.fow_enabled = 1;
		s.current_scene.no_fog_of_war = 0; // an in-game scene
		c.nation_set_ruler(n(subject), n(player));
		c.nation_set_ruler(n(subjects_subject), n(subject));
		c.nation_set_ruler(n(allys_subject), n(ally));
		c.diplomatic_relation.are_allied.set(c.create_diplomatic_relation(n(ally), n(player)), true);
		auto const w = c.create_war();
		c.war_participant.is_attacker.set(c.create_war_participant(w, n(player)), true);
		c.war_participant.is_attacker.set(c.create_war_participant(w, n(war_ally)), true);
		c.war_participant.is_attacker.set(c.create_war_participant(w, n(enemy)), false);

		control(1, player);
		(void)c.create_province_adjacency(p(1), p(2)); // the player's border reveals 2
		control(3, subject);
		control(4, subjects_subject);
		control(5, ally);
		control(6, allys_subject);
		control(7, war_ally);
		control(8, enemy);
		control(9, enemy);
		(void)c.create_province_adjacency(p(9), p(10));
		auto const a = c.create_army(); // the player's army in an enemy province sees it and beyond
		c.army_control_set_controller(a, n(player));
		c.army_set_location(a, p(9));
		auto const v = c.create_navy(); // the player's navy at sea sees the coast
		c.navy_control_set_controller(v, n(player));
		c.navy_set_location(v, p(11));
		(void)c.create_province_adjacency(p(11), p(12));
		control(13, enemy);
	}
	static dcon::nation_id n(int32_t i) {
		return dcon::nation_id::from_index(i);
	}
	static dcon::province_id p(uint16_t v) {
		return dcon::province_id{v};
	}
	void control(uint16_t province, int32_t nation) {
		c.province_control_set_nation(p(province), n(nation));
	}
	std::set<uint16_t> seen() {
		map::update_fog_of_war(d, s);
		std::set<uint16_t> out;
		EXPECT_EQ(d.province_fow_colors.size(), 15u);
		EXPECT_EQ(d.province_fow_colors[0], map::fog_seen);
		for(uint16_t i = 1; i <= 14; ++i) {
			bool const bit = d.visible_provinces.test(p(i));
			EXPECT_EQ(d.province_fow_colors[i], bit ? map::fog_seen : map::fog_unseen) << i;
			if(bit)
				out.insert(i);
		}
		return out;
	}

	std::unique_ptr<sys::state> state = sys::make_state();
	sys::state& s = *state;
	dcon::data_container& c = s.container;
	map::display_data& d = s.map_view.map_data;
};

TEST_F(fog_world, vision_is_shared_by_subjects_allies_and_war_allies) {
	// Not seen: the subject's subject (4), the enemy's provinces away from the player's units (8, 13)
	// and the province nobody holds (14).
	EXPECT_EQ(seen(), (std::set<uint16_t>{1, 2, 3, 5, 6, 7, 9, 10, 11, 12}));
}

TEST_F(fog_world, the_whole_map_is_seen_when_the_fog_does_not_apply) {
	std::set<uint16_t> const all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
	s.user_settings.fow_enabled = 0;
	EXPECT_EQ(seen(), all); // single player with the fog off
	s.network_mode = sys::network_mode_type::client;
	EXPECT_EQ(seen().size(), 10u); // in a multiplayer game the fog always applies
	s.current_scene.no_fog_of_war = 1;
	EXPECT_EQ(seen(), all); // the nation-picking scene shows the whole map
	s.current_scene.no_fog_of_war = 0;
	s.network_mode = sys::network_mode_type::single_player;
	s.user_settings.fow_enabled = 1;
	auto const reb = c.create_national_identity();
	s.national_definitions.rebel_id = reb;
	c.national_identity_set_holder(reb, n(player));
	EXPECT_EQ(seen(), all);
}

TEST_F(fog_world, without_a_player_or_an_update_nothing_is_seen) {
	EXPECT_FALSE(d.visible_provinces.test(p(1))); // before the first update
	s.local_player_nation = dcon::nation_id{};
	EXPECT_TRUE(seen().empty());
	EXPECT_FALSE(d.visible_provinces.test(dcon::province_id{200})); // past the set's end
}

} // namespace

} // namespace fog_of_war_test
