// The frame's model instances: the building and construction collectors, ships, the list's order
// and the removal of empty instances.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/interface/interface_records.hpp"
#include "core/make_state.hpp"
#include "core/rng.hpp"
#include "core/state.hpp"
#include "gamerules/provinces/province_support.hpp"
#include "mapview/models/model_instances.hpp"
#include "mapview/unit_arrows.hpp"

namespace model_instances_test {

namespace {

using economy::province_building_type;

// Provinces 1-3 land (3 has its port on sea province 4), 4-5 sea; nation 1 owns 1 and 3. Every
// role has its own model id.
class model_world : public ::testing::Test {
protected:
	void SetUp() override {
		// Fatal on purpose: if the provinces can't be created, the test body doesn't run on arrays
		// that are too small.
		ASSERT_TRUE(c.province_resize(5));
		// The level array needs a slot for each building type before a test can set a level.
		c.province.building_level.set_key_count(uint32_t(economy::max_building_types));
		s.province_definitions.first_sea_province = prov(4);
		for(uint16_t p = 1; p <= 5; ++p)
			c.province.mid_point[prov(p)] = glm::vec2(10.0f * p, 20.0f);
		s.world_map.size_x = 100;
		s.world_map.size_y = 50;
		auto const adj = c.create_province_adjacency(prov(3), prov(4));
		c.province.port_to[prov(3)] = prov(4);
		// Border records are indexed by adjacency, so the list must reach the index of the
		// adjacency just created.
		s.world_map.border_records.resize(size_t(adj.index()) + 1);
		s.world_map.border_records[size_t(adj.index())] = map::border_record{ 1, 4, adj, 0 };
		s.world_map.border_vertices.resize(5);
		// Coordinates are stored as fractions of the map in 16 bits. After truncation 0.35 becomes
		// 22937 and 0.5 becomes 32767. This is the only border vertex given a position.
		s.world_map.border_vertices[3].position = { uint16_t(0.35f * 65535.0f), uint16_t(0.5f * 65535.0f) };
		nation = c.create_nation();
		c.province_ownership_set_nation(dcon::province_ownership_id(prov(1)), nation);
		c.province_ownership_set_nation(dcon::province_ownership_id(prov(3)), nation);
		// The last digit of each id is the level, so a wrong id shows which level was chosen.
		// Model 23, for example, is the base with ships at level 3.
		for(uint16_t l = 0; l < 7; ++l) {
			d.model_naval_base[l] = uint16_t(10 + l);
			d.model_naval_base_ships[l] = uint16_t(20 + l);
			d.model_fort[l] = uint16_t(30 + l);
		}
		d.model_factory = 40;
		d.model_construction = 41;
		d.model_construction_naval = 42;
		d.model_construction_military = 43;
		d.model_trainstation = 44;
		d.model_port_blockade = 45;
		d.model_siege = 46;
		d.model_flag_floating = 47;
		// The slot is the unit type's id minus one: type 2 gives model 50 and type 3 gives 51.
		for(auto& g : d.model_gc_unit)
			g.unit_type_models = { 0, 50, 51 }; // unit type 1 has no model
	}
	static dcon::province_id prov(uint16_t v) {
		return dcon::province_id{ v };
	}
	// Replaces the whole set, so provinces from an earlier call are hidden again unless they are
	// named anew. The six flags cover index 0 to 5, enough for five provinces.
	void see(std::initializer_list<uint16_t> provinces) {
		d.visible_provinces.assign(6, false);
		for(auto p : provinces)
			d.visible_provinces.set(prov(p));
	}
	dcon::factory_id factory(uint16_t p, uint8_t level) {
		auto const f = c.create_factory();
		c.factory_set_province(f, prov(p));
		c.factory.level[f] = level;
		return f;
	}
	// Ships are added in the order given, which lets a test put the highest type somewhere other
	// than last. An empty path leaves the navy at rest.
	dcon::navy_id navy(uint16_t at, std::vector<uint16_t> const& ship_types, std::vector<dcon::province_id> const& path = {}) {
		auto const v = c.create_navy();
		c.navy_set_location(v, prov(at));
		c.navy_set_controller(v, nation);
		for(auto t : ship_types) {
			auto const sh = c.create_ship();
			c.ship_set_navy(sh, v);
			c.ship.type[sh] = dcon::unit_type_id(t);
		}
		if(!path.empty())
			c.navy.path.assign(v, std::span<dcon::province_id const>(path.data(), path.size()));
		return v;
	}
	// Starts with an empty list on each call, so a result holds only what that one collector
	// added.
	template<typename F>
	std::vector<map::model_instance> run(F f) {
		std::vector<map::model_instance> out;
		f(s, d, out);
		return out;
	}

	// Members are initialised in the order they are declared. The state must stay first because
	// the references below bind to it.
	std::unique_ptr<sys::state> state = sys::make_state();
	sys::state& s = *state;
	dcon::data_container& c = s.container;
	map::display_data& d = s.map_view.map_data;
	dcon::nation_id nation;
};

TEST_F(model_world, naval_bases_by_level_and_ships_in_port) {
	provinces::set_building_level(s, prov(3), province_building_type::naval_base, 3);
	provinces::set_building_level(s, prov(2), province_building_type::naval_base, 9); // no port; levels above 6 take 6
	navy(3, { 2 });
	navy(3, { 2 });
	// Two navies are in the port, yet the base appears once. Province 3 is also absent from the
	// list without ships below, so a base lands in one list or the other.
	auto const with = run(map::collect_naval_bases_with_ships);
	ASSERT_EQ(with.size(), 1u);
	EXPECT_EQ(with[0].model, 23);
	auto const port = map::get_port_location(s, prov(3));
	EXPECT_EQ(with[0].x, port.x);
	EXPECT_EQ(with[0].y, port.y);
	// The angle runs from the port to the province's mid point (30, 20) and is then negated, so
	// the base faces inland.
	EXPECT_FLOAT_EQ(with[0].rotation, -std::atan2(20.0f - port.y, 30.0f - port.x));
	auto const without = run(map::collect_naval_bases_without_ships);
	ASSERT_EQ(without.size(), 1u);
	EXPECT_EQ(without[0].model, 16);
	EXPECT_EQ(without[0].x, 0.0f); // no port: at (0, 0), facing from there
	// From (0, 0) to the mid point (20, 20) is 45 degrees, which is about -0.785 once negated.
	EXPECT_FLOAT_EQ(without[0].rotation, -std::atan2(20.0f, 20.0f));
}

TEST_F(model_world, factories_and_constructions_and_the_fog) {
	factory(1, 2);
	factory(1, 5);
	auto const n = nation;
	(void)c.create_province_building_construction(prov(1), n);
	(void)c.create_province_building_construction(prov(2), n);
	(void)c.create_province_naval_construction(prov(3), n);
	auto const idle_pop = c.create_pop();
	// A pop that raises nothing sits in the same province as one that does. Province 2 must still
	// give a single model, placed because of the second pop.
	c.pop_set_province(idle_pop, prov(2));
	auto const raising = c.create_pop();
	c.pop_set_province(raising, prov(2));
	(void)c.create_province_land_construction(raising, n);
	auto const elsewhere = c.create_pop();
	c.pop_set_province(elsewhere, prov(1)); // raises nothing

	// Before the first fog update nothing counts as seen: only the factory shows.
	EXPECT_TRUE(run(map::collect_building_constructions).empty());
	EXPECT_TRUE(run(map::collect_military_constructions).empty());
	auto const factories = run(map::collect_factories);
	ASSERT_EQ(factories.size(), 1u); // two factories, one model
	EXPECT_EQ(factories[0].x, 10.0f - 1.77777f);
	// Unsigned arithmetic for the nation's value minus one. With a value of 1 it gives 0.
	uint32_t const a = nation.value + 1u - 2u;
	uint64_t const r = rng::random64_with_counter(s, a, a ^ 2u); // the first factory's level
	// The remainder 0 to 359 maps to a number from -1 to just under 1, so the arctangent stays
	// within a quarter of pi either way. A remainder of 270 gives 0.5 and an angle of about 0.464.
	EXPECT_FLOAT_EQ(factories[0].rotation, std::atan(float(r % 360) / 180.0f - 1.0f));
	EXPECT_GE(factories[0].rotation, -0.7854f);
	EXPECT_LT(factories[0].rotation, 0.7854f);

	see({ 1, 3 });
	auto const building = run(map::collect_building_constructions);
	ASSERT_EQ(building.size(), 1u); // province 2 is hidden
	EXPECT_EQ(building[0].model, 41);
	EXPECT_EQ(building[0].y, 20.0f + 1.77777f);
	// Equal to its own floor means a whole number. Together with the limits below, this allows 0
	// to 179.
	EXPECT_EQ(building[0].rotation, std::floor(building[0].rotation));
	EXPECT_GE(building[0].rotation, 0.0f);
	EXPECT_LE(building[0].rotation, 179.0f);
	auto const naval = run(map::collect_naval_constructions);
	ASSERT_EQ(naval.size(), 1u);
	EXPECT_EQ(naval[0].x, map::get_port_location(s, prov(3)).x);
	EXPECT_TRUE(run(map::collect_military_constructions).empty());
	see({ 1, 2, 3 });
	auto const military = run(map::collect_military_constructions);
	ASSERT_EQ(military.size(), 1u);
	EXPECT_EQ(military[0].model, 43);
	uint32_t const pa = uint32_t(raising.index());
	// The second seed uses the model's y cut to an integer: 20 - 1.77777 is 18.22, so 18.
	uint64_t const pr = rng::random64_with_counter(s, pa, pa ^ uint32_t(int32_t(20.0f - 1.77777f)));
	// Scales the low 32 bits to 0 to 179 with a multiply and a shift. The value 0x80000000, half
	// the range, gives 90. The product needs 64 bits.
	EXPECT_EQ(military[0].rotation, float(((pr & 0xFFFFFFFF) * 180) >> 32));
	// The same state gives the same list.
	EXPECT_EQ(run(map::collect_military_constructions)[0].rotation, military[0].rotation);
}

TEST_F(model_world, ships_at_rest_moving_and_in_battle) {
	see({ 4, 5 });
	navy(4, { 1, 3, 2 }); // type 1 has no model; type 3 is the highest with one
	std::vector<map::model_instance> out;
	// Appends to the list it is given, which is why the test clears the list before each further
	// call.
	map::add_sea_unit_models(s, d, prov(4), out);
	// One navy gives two instances: a single ship model, whatever the number of ships, and then
	// the flag.
	ASSERT_EQ(out.size(), 2u);
	EXPECT_EQ(out[0].model, 51);
	EXPECT_FLOAT_EQ(out[0].rotation, 1.5707964f);
	EXPECT_EQ(out[0].animation, map::animation_idle);
	EXPECT_EQ(out[1].model, 47);
	EXPECT_EQ(out[1].rotation, 0.0f);

	std::vector<dcon::province_id> path = { prov(4), prov(5) };
	auto const mover = navy(5, { 2 }, path); // the next province is the path's last
	out.clear();
	map::add_sea_unit_models(s, d, prov(5), out);
	ASSERT_EQ(out.size(), 2u);
	EXPECT_EQ(out[0].animation, map::animation_move);
	EXPECT_FLOAT_EQ(out[0].rotation, 1.5707964f); // the target is its own mid point: the angle stands in
	// Keeps only the first entry, so the next step becomes province 4.
	c.navy.path.assign(mover, std::span<dcon::province_id const>(path.data(), 1));
	out.clear();
	map::add_sea_unit_models(s, d, prov(5), out);
	// From (50, 20) to (40, 20) the difference is (-10, 0), which is half a turn.
	EXPECT_FLOAT_EQ(out.at(0).rotation, -std::atan2(0.0f, -10.0f)); // facing province 4

	(void)c.create_naval_battle();
	c.naval_battle_set_location(dcon::naval_battle_id::from_index(0), prov(4));
	out.clear();
	map::add_sea_unit_models(s, d, prov(4), out);
	ASSERT_EQ(out.size(), 2u);
	// The two models stand four times 1.77777 apart in x.
	EXPECT_NEAR(out[1].x - out[0].x, 7.11108f, 1e-5f);
	EXPECT_EQ(out[0].animation, map::animation_attack);
	EXPECT_FLOAT_EQ(out[1].rotation, -1.5707964f);

	see({ 5 }); // unseen: nothing
	out.clear();
	map::add_sea_unit_models(s, d, prov(4), out);
	EXPECT_TRUE(out.empty());
}

TEST_F(model_world, the_list_in_order_and_empty_models_removed) {
	see({ 1, 2, 3, 4 });
	provinces::set_building_level(s, prov(1), province_building_type::railroad, 1);
	provinces::set_building_level(s, prov(2), province_building_type::fort, 3);
	factory(3, 1);
	c.province.siege_progress[prov(3)] = 0.5f;
	c.province.is_blockaded.set(prov(3), true);
	navy(4, { 2 });
	std::vector<map::model_instance> out;
	map::build_model_instances(s, d, out);
	std::vector<uint16_t> models;
	for(auto const& i : out)
		models.push_back(i.model);
	// The order is fixed by kind and not by when things were set up: the siege was set before the
	// blockade but comes after it. The ship and its flag close the list.
	EXPECT_EQ(models, (std::vector<uint16_t>{ 44, 33, 40, 45, 46, 50, 47 }));
	EXPECT_EQ(out[1].x, 20.0f + 1.77777f); // the fort: right of and above the mid point
	EXPECT_EQ(out[1].y, 20.0f - 1.77777f);

	// Model 0 marks an empty instance. Removal fills gaps from the end and doesn't keep the order:
	// model 1 stays at index 1, while model 2 moves from index 3 to index 0. A zero taken from the
	// end must not survive in the gap it fills.
	std::vector<map::model_instance> list = { { 0 }, { 1 }, { 0 }, { 2 }, { 0 } };
	map::remove_empty_instances(list);
	ASSERT_EQ(list.size(), 2u);
	EXPECT_EQ(list[0].model, 2); // the last one took the first place
	EXPECT_EQ(list[1].model, 1);
}

} // namespace

} // namespace model_instances_test
