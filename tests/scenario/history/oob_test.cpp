// Orders of battle and their relation blocks over a hand-filled world.
#include <gtest/gtest.h>

#include <string>

#include "tests/scenario/history/history_fixture.hpp"

namespace history_oob_test {

namespace {

using history_test::world;

// Reads the text as though it were the order of battle of nation n. The file context is built
// inside the callback, once per call, while the rows land in w, where the test looks them up
// afterwards. The returned handler keeps errors and warnings, both naming the file f.txt.
parsers::error_handler read_oob(world& w, dcon::nation_id n, std::string_view text) {
	return history_test::read(text, [&](parsers::token_generator& gen, parsers::error_handler& err) {
		parsers::oob_file_context ctx{w.context, n};
		parsers::parse_oob_file(gen, err, ctx);
	});
}

// A name is found by its offset into one shared text, and the view is made from a bare pointer, so
// it ends at the next zero byte. The id must be a set one, because its index goes straight into
// the offsets.
std::string_view unit_name(world& w, dcon::unit_name_id id) {
	return std::string_view(w.state->unit_names.text.data() + w.state->unit_names.offsets[id.index()]);
}

TEST(oob, armies_navies_regiments_ships_and_leaders) {
	world w;
	// Two soldier pops at home province 1: the first in the list raises the regiment.
	dcon::pop_id soldiers[2];
	for(auto& p : soldiers) {
		p = w.c.create_pop();
		w.c.pop.poptype[p] = dcon::pop_type_id(2);
		w.c.pop_set_province(p, dcon::province_id(1));
	}
	// The outer army's four regiments take four paths: Guards is whole; Line has an unknown type
	// and a home without soldiers; Militia has no type; the last has a good type but a home out of
	// range.
	auto const err = read_oob(w, w.rus,
		"ai = { x = y }\n"
		"leader = { name = \"Old Guard\" type = sea date = 1835.1.1 prestige = 0.5 picture = p }\n"
		"army = {\n"
		"  name = \"First Army\" location = 2\n"
		"  leader = { name = Kutuzov personality = brave background = veteran type = LAND date = 1836.1.3 }\n"
		"  regiment = { name = \"Guards\" type = infantry home = 1 }\n"
		"  regiment = { name = Line type = cavalry home = 5 }\n"
		"  regiment = { name = Militia home = 3 }\n"
		"  regiment = { type = infantry home = 9 }\n"
		"  army = { regiment = { type = infantry } }\n"
		"  leader = { type = sea }\n"
		"}\n"
		"navy = { name = Fleet location = -5 ship = { name = Vigilant type = frigate } ship = { name = Hulk }\n"
		"  leader = { name = Nelson } leader = { type = navy personality = cowardly } regiment = { } }\n"
		"capital = 1\n");
	auto const& c = w.c;
	// The nested army is a second army of the nation; regiments without a type are deleted after their report.
	EXPECT_EQ(c.army_size(), 2u);
	// Ids follow the order in which the blocks open: the outer army is 1, the one nested in it 2.
	auto const first = dcon::army_id(1);
	EXPECT_EQ(c.army_control_get_controller(dcon::army_id(2)), w.rus);
	EXPECT_EQ(c.army_control_get_controller(first), w.rus);
	EXPECT_EQ(unit_name(w, c.army.name[first]), "First Army");
	EXPECT_EQ(c.army_get_location(first), dcon::province_id(2));
	auto const regiments = c.army_membership_of_army(first);
	ASSERT_EQ(regiments.size(), 2u);
	EXPECT_EQ(unit_name(w, c.regiment.name[regiments[0]]), "Guards");
	EXPECT_EQ(c.regiment.type[regiments[0]], dcon::unit_type_id(1));
	EXPECT_FLOAT_EQ(c.regiment.strength[regiments[0]], 1.0f);
	EXPECT_FLOAT_EQ(c.regiment.org[regiments[0]], 1.0f);
	EXPECT_EQ(c.regiment_get_pop(regiments[0]), soldiers[0]);
	// The regiment whose home 9 was refused keeps its type and its place in the army, with no pop
	// behind it.
	EXPECT_FALSE(c.regiment_get_pop(regiments[1]));
	auto const general = c.army_get_general(first);
	ASSERT_TRUE(general);
	EXPECT_EQ(unit_name(w, c.leader.name[general]), "Kutuzov");
	EXPECT_EQ(c.leader.personality[general], dcon::leader_trait_id(1));
	EXPECT_EQ(c.leader.background[general], dcon::leader_trait_id(2));
	// Days count from 1 at 1836.1.1, so 1836.1.3 is day 3.
	EXPECT_EQ(c.leader.since[general], sys::date(3));
	EXPECT_FALSE(c.leader.is_admiral.get(general));
	EXPECT_EQ(c.leader_get_nation(general), w.rus);

	auto const navy = dcon::navy_id(1);
	// The refused location -5 leaves the navy in being, but nowhere.
	EXPECT_FALSE(c.navy_get_location(navy));
	ASSERT_EQ(c.navy_membership_of_navy(navy).size(), 1u);
	EXPECT_EQ(c.ship.type[c.navy_membership_of_navy(navy)[0]], dcon::unit_type_id(2));
	// Nelson names no type and so counts as a general, which a navy cannot take. The second
	// leader's type is unknown and he is refused in the same way.
	EXPECT_FALSE(c.navy_get_admiral(navy));

	// Leaders: the top-level admiral, the general; refused leaders make no row.
	EXPECT_EQ(c.leader_size(), 2u);
	auto const admiral = dcon::leader_id(1);
	EXPECT_TRUE(c.leader.is_admiral.get(admiral));
	// A date before the start is held at the first day: 1835.1.1 becomes day 1.
	EXPECT_EQ(c.leader.since[admiral], sys::date(1));
	EXPECT_FLOAT_EQ(c.leader.prestige[admiral], 0.5f);
	EXPECT_EQ(unit_name(w, c.leader.name[admiral]), "Old Guard");

	// Regiments and ships without a type are checked when their block is complete, so those
	// reports carry no line number and come after the others of the same block.
	EXPECT_EQ(err.errors(),
		"Invalid unit type cavalry (f.txt line 7)\n"
		"Province id 9 is too large (f.txt line 9)\n"
		"Cannot attach an admiral to an army (f.txt line 11)\n"
		"Army defined in Russia has a regiment, that does not have a valid type (f.txt)\n"
		"Army defined in Russia has a regiment, that does not have a valid type (f.txt)\n"
		"Province id -5 is too large (f.txt line 13)\n"
		"Cannot attach an general to a navy (f.txt line 14)\n"
		"Leader of type neither land nor sea (f.txt line 14)\n"
		"Invalid leader trait cowardly (f.txt line 14)\n"
		"Cannot attach an general to a navy (f.txt line 14)\n"
		"unexpected group key regiment found on line 14 of file f.txt\n"
		"Navy defined in Russia has a ship, that does not have a valid type (f.txt)\n"
		"unexpected value key capital found on line 15 of file f.txt\n");
	// A home without soldiers is a mere warning, raised even for a regiment that is deleted later.
	// The regiment with home 9 is absent here because its province was already refused as an
	// error.
	EXPECT_EQ(err.warnings(),
		"No soldiers in province regiment comes from (f.txt line 7)\n"
		"No soldiers in province regiment comes from (f.txt line 8)\n");
}

// An army or navy written inside a navy or an army is one more unit of the same nation, with its
// own members, linked to nothing of the block around it.
TEST(oob, nested_armies_and_navies) {
	world w;
	// A1's second regiment stands after the nested navy, so A1 reaches 2 only if reading returns
	// to it once N2 closes.
	auto const err = read_oob(w, w.rus,
		"army = { name = A1 regiment = { type = infantry }\n"
		"  navy = { name = N2 ship = { type = frigate } ship = { type = frigate } }\n"
		"  regiment = { type = infantry } }\n"
		"navy = { name = N1 ship = { type = frigate }\n"
		"  army = { name = A2 regiment = { type = infantry } }\n"
		"  navy = { name = N3 navy = { name = N4 } } }\n");
	EXPECT_EQ(err.errors(), "");
	auto const& c = w.c;
	ASSERT_EQ(c.army_size(), 2u);
	ASSERT_EQ(c.navy_size(), 4u);
	// Serves the navies below too, where regiments holds the number of ships.
	struct army_row {
		std::string_view name;
		size_t regiments;
	};
	army_row const armies[] = {{"A1", 2}, {"A2", 1}};
	for(size_t i = 0; i < std::size(armies); ++i) {
		// Id 0 is the null id, so the first row has id 1.
		auto const a = dcon::army_id(dcon::army_id::value_base_t(i + 1));
		EXPECT_EQ(unit_name(w, c.army.name[a]), armies[i].name);
		EXPECT_EQ(c.army_membership_of_army(a).size(), armies[i].regiments) << armies[i].name;
		EXPECT_EQ(c.army_control_get_controller(a), w.rus);
	}
	// Navies are made as their blocks open: N1 comes after N2, which opened inside A1.
	army_row const navies[] = {{"N2", 2}, {"N1", 1}, {"N3", 0}, {"N4", 0}};
	for(size_t i = 0; i < std::size(navies); ++i) {
		auto const n = dcon::navy_id(dcon::navy_id::value_base_t(i + 1));
		EXPECT_EQ(unit_name(w, c.navy.name[n]), navies[i].name);
		EXPECT_EQ(c.navy_membership_of_navy(n).size(), navies[i].regiments) << navies[i].name;
		EXPECT_EQ(c.navy_control_get_controller(n), w.rus);
	}
}

TEST(oob, file_names_give_the_nation) {
	world w;
	parsers::error_handler err;
	EXPECT_EQ(parsers::oob_file_nation(w.context, "RUS_oob.txt", err), w.rus);
	// A name too short to hold a tag gives no nation and no report.
	EXPECT_FALSE(parsers::oob_file_nation(w.context, "EN", err));
	// ENG is a known tag that no nation holds in this world, while the lower-case eng is no tag at
	// all: case matters.
	EXPECT_FALSE(parsers::oob_file_nation(w.context, "ENG_oob.txt", err));
	EXPECT_FALSE(parsers::oob_file_nation(w.context, "eng_oob.txt", err));
	EXPECT_EQ(err.warnings(),
		"dead tag ENG encountered while scanning oob files\n"
		"invalid tag eng encountered while scanning oob files\n");
	EXPECT_EQ(err.errors(), "");
}

TEST(oob, relation_blocks) {
	world w;
	// Without this ENG would be a dead tag here, with no nation to relate to.
	auto const eng = parsers::get_or_create_nation(*w.state, dcon::national_identity_id(1));
	auto const err = read_oob(w, w.rus,
		"ENG = { value = 250 level = 0 influence_value = 150 truce_until = 1836.3.1 military_access = yes }\n"
		"ENG = { level = 2 value = 0 }\n"
		"FRA = { value = 5 }\n"
		"ENGL = { value = 5 }\n"
		"RUS = { value = 5 level = 6 influence_value = 1 truce_until = 1836.1.1 }\n"
		"ENG = { level = -1 foo = { } }\n");
	auto const& c = w.c;
	auto const rel = c.find_diplomatic_relation(w.rus, eng);
	ASSERT_TRUE(rel);
	// The 250 is cut to 200, and the later block's value = 0 does not reset it.
	EXPECT_FLOAT_EQ(c.diplomatic_relation.value[rel], 200.0f);
	// 31 days of January and 29 of February, 1836 being a leap year, put March 1 on day 61.
	EXPECT_EQ(c.diplomatic_relation.truce_until[rel], sys::date(61));
	// The pair has a direction: the tag's nation comes first, the file's own nation second.
	auto const gp = c.find_gp_relationship(eng, w.rus);
	ASSERT_TRUE(gp);
	EXPECT_EQ(c.gp_relationship.status[gp], 2);
	// Unlike the relation value, an influence above 100 is warned about and still kept.
	EXPECT_FLOAT_EQ(c.gp_relationship.influence[gp], 150.0f);
	EXPECT_FALSE(c.find_diplomatic_relation(w.rus, w.rus));
	EXPECT_EQ(err.errors(),
		"invalid tag ENGL encountered  (f.txt)\n"
		"unexpected group key foo found on line 6 of file f.txt\n");
	// Each of the four keys in RUS's block about itself warns separately, and none of them makes a
	// relation.
	EXPECT_EQ(err.warnings(),
		"Relation value 250 is not between [-200,-200] (f.txt line 1)\n"
		"Influence value 150.000000 is not between [0,100] (f.txt line 1)\n"
		"Relation with self (f.txt line 5)\n"
		"Influence level with self (f.txt line 5)\n"
		"Influence with self (f.txt line 5)\n"
		"Truce with self (f.txt line 5)\n"
		"Influence level -1 defaults to 'neutral' (f.txt line 6)\n");
}

TEST(oob, a_full_table_creates_nothing_and_says_so) {
	world w;
	// Creating a row in a full table returns a null id, which ends the loop.
	while(w.c.create_army()) { }
	auto const armies = w.c.army_size();
	auto const err = read_oob(w, w.rus, "army = { regiment = { type = infantry } }\nleader = { name = A }");
	EXPECT_EQ(w.c.army_size(), armies);
	// The regiment inside the refused army is passed over without a report of its own, and reading
	// goes on: the leader after the block is still made.
	EXPECT_EQ(w.c.regiment_size(), 0u);
	EXPECT_EQ(w.c.leader_size(), 1u);
	EXPECT_EQ(err.errors(), "No room for another army (f.txt line 1)\n");
}

} // namespace

} // namespace history_oob_test
