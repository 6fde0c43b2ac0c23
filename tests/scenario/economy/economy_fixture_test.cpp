// The fixture world's goods, buildings, religions, cultures, technologies, inventions, units, pop
// types and production types, read in the builder's order.
#include <gtest/gtest.h>

#include <string>

#include "platform/file_system.hpp"
#include "scenario/culture/culture.hpp"
#include "scenario/economy/economy.hpp"
#include "scenario/nations/military.hpp"
#include "tests/scenario/common_file_support.hpp"
#include "tests/support/temp_dir.hpp"

namespace economy_economy_fixture_test {

namespace {

// Runs the parsers over the data folder mini_world through the same state, context and error log
// as build_fixture. The test below calls read once per file, in dependency order, because each
// parser looks names up in the maps that earlier files filled; afterwards it compares ids and
// values with the fixture text.
struct mini_world : scenario_test::build_fixture {
	scenario_test::in_folder here{test_support::data_path("mini_world")};
	fs::folder root;

	mini_world() {
		// The root is ".", so it depends on `here`: that member is constructed before this body
		// runs.
		EXPECT_TRUE(state->file_roots.add_root("."));
		root = fs::root_folder(state->file_roots);
	}
	// Maps the file, names it in reports as the builder does, and keeps it mapped.
	template<typename F, typename C>
	void read(fs::folder const& folder, std::string const& name, F&& parse, C& context) {
		// A failed ASSERT returns from read only. The test then carries on without that file, and
		// later lookups of its names fail too.
		auto file = fs::open_file(folder, name);
		ASSERT_TRUE(file) << name;
		auto const contents = file->contents();
		parsers::token_generator gen(contents.data, contents.data + contents.file_size);
		err.file_name = name;
		parse(gen, err, context);
		// Technology and invention entries keep a token generator for their block, and a generator
		// is built from bare pointers into the file's contents. Dropping the file here would leave
		// those entries pointing at unmapped text.
		kept.push_back(std::move(*file));
	}
	fs::folder sub(char const* name) const {
		return fs::subfolder(root, name);
	}
	std::vector<fs::file> kept;
};

// One test covers all the definition files because they build on each other: production_types.txt,
// for example, names goods, factories and pop types, so it comes last.
TEST(mini_world_common, definitions_of_the_economy_culture_and_military) {
	mini_world w;
	auto& c = w.state->container;
	auto const common = w.sub("common");
	// What earlier steps leave: the reserved commodity, tags, leader pictures, base unit types, pop types.
	(void)c.create_commodity();
	w.ctx.map_of_national_tags.insert_or_assign(nations::tag_to_identifying_int('C', 'O', 'R'), c.create_national_identity());
	w.ctx.map_of_leader_graphics.insert_or_assign("northern", c.create_leader_images());
	// The two slots stand for the base unit types. Ids are one above the vector index, so the
	// first unit read lands at index 2 with id 3, which is what artillery gets below.
	w.state->military_definitions.unit_definitions.resize(2);
	// Fills map_of_poptypes with ids before any pop type file is parsed, so other files can refer
	// to pop types by name and the loop further down has names to open.
	parsers::list_pop_type_files(w.root, w.err, w.ctx);

	w.read(common, "religion.txt", &parsers::parse_religion_file, w.ctx);
	w.read(common, "cultures.txt", &parsers::parse_cultures_file, w.ctx);
	w.read(common, "goods.txt", &parsers::parse_goods_file, w.ctx);
	w.read(common, "buildings.txt", &parsers::parse_buildings_file, w.ctx);
	// Unit ids follow the order of this listing, so adding a unit file to the fixture world can
	// shift the numbers expected below.
	for(auto const& file : fs::list_files(w.sub("units"), ".txt"))
		w.read(w.sub("units"), file.name(), &parsers::parse_units_file, w.ctx);
	w.read(common, "technology.txt", &parsers::parse_technology_file, w.ctx);
	for(auto const& file : fs::list_files(w.sub("inventions"), ".txt")) {
		// The category comes from the file name, not from the contents, so each file needs a
		// context of its own.
		parsers::invention_file_context inventions{w.ctx, parsers::invention_category_of_file(file.name())};
		w.read(w.sub("inventions"), file.name(), &parsers::parse_inventions_file, inventions);
	}
	// The map's keys are the file names without their extension. The ids exist already, so the
	// order of this walk does not affect them.
	for(auto& [name, id] : w.ctx.map_of_poptypes) {
		parsers::poptype_context pop{w.ctx, id};
		w.read(w.sub("poptypes"), name + ".txt", &parsers::parse_poptype_file, pop);
	}
	// Starts with no templates and with the worker types not yet found; the parse fills both in,
	// and check_production_types reads the result.
	parsers::production_context production{w.ctx, {}, false};
	w.read(common, "production_types.txt", &parsers::parse_production_types_file, production);

	// Ideologies and issue options are not read here: the weight blocks name them.
	auto const& errors = w.err.errors();
	// Because of those unresolved names the error text need not be empty. These three searches
	// rule out only the kinds of report that a broken fixture file or a wrong reading order would
	// cause.
	EXPECT_EQ(errors.find("Unknown pop type"), std::string::npos) << errors;
	EXPECT_EQ(errors.find("Unknown commodity"), std::string::npos) << errors;
	EXPECT_EQ(errors.find("unexpected"), std::string::npos) << errors;
	// Compared as a whole, so one more warning from any of the files fails the test.
	EXPECT_EQ(w.err.warnings(), "Fallbacking to detecting an artillery from name artillery.txt\n");
	// Has to run after production_types.txt is read: it raises the fatal flag when no template
	// identified the factory worker types.
	parsers::check_production_types(production, w.err);
	EXPECT_FALSE(w.err.fatal);

	// Goods: the money good took commodity 1, the first other good is 2.
	std::string_view const goods[] = {"silverleaf", "muskets", "grain", "iron_ore", "wool", "timber", "steel", "cloth", "lamp_oil"};
	// Index 0 is silverleaf with id 1, index 1 is muskets with id 2, and so on up to lamp_oil with
	// id 9.
	for(size_t i = 0; i < std::size(goods); ++i)
		EXPECT_EQ(w.good(goods[i]).value, i + 1) << goods[i];
	EXPECT_TRUE(c.commodity.money_rgo.get(w.good("silverleaf")));
	EXPECT_EQ(c.commodity.artisan_output_amount[w.good("cloth")], 1.0f);
	EXPECT_TRUE(c.commodity.is_mine.get(w.good("silverleaf")));

	// Religions, cultures (dulmish nested in corvan).
	EXPECT_EQ(c.religion_size(), 3u);
	EXPECT_TRUE(c.religion.is_pagan.get(*w.ctx.map_of_religion_names.find("deepkin")));
	auto const dulmish = *w.ctx.map_of_culture_names.find("dulmish");
	EXPECT_EQ(c.culture_get_group(dulmish), *w.ctx.map_of_culture_group_names.find("southern"));

	// Buildings and production.
	auto const mill = *w.ctx.map_of_factory_names.find("steel_mill");
	EXPECT_EQ(mill.value, 1);
	EXPECT_EQ(w.ctx.map_of_factory_names.find("musket_works")->value, 2);
	EXPECT_EQ(c.factory_type.output[mill], w.good("steel"));
	// The input slots hold raw id numbers rather than typed ids, hence the comparison with value.
	EXPECT_EQ(c.factory_type.inputs[mill].commodity_type[0], w.good("iron_ore").value);
	EXPECT_EQ(w.state->economy_definitions.building_definitions[1].max_level, 4);
	auto const& buildings = w.state->economy_definitions.building_definitions;
	for(auto b : {economy::province_building_type::railroad, economy::province_building_type::fort,
			economy::province_building_type::naval_base})
		EXPECT_TRUE(buildings[size_t(b)].province_modifier) << int(b);

	// Units: ids after the two base types; roles; the land bonus.
	auto const& md = w.state->military_definitions;
	EXPECT_EQ(w.ctx.map_of_unit_types.find("artillery")->value, 3);
	EXPECT_EQ(md.infantry.value, 5);
	EXPECT_EQ(md.irregular.value, 6);
	EXPECT_EQ(md.artillery.value, 3);
	// The definitions are indexed from zero, one below the id: [4] is infantry with id 5, while
	// [3] is the unit with id 4, which holds none of the three roles above.
	EXPECT_EQ(md.unit_definitions[4].attack_or_gun_power, 12.0f);
	EXPECT_EQ(md.unit_definitions[4].defence_or_hull, 13.0f);
	EXPECT_EQ(md.unit_definitions[3].attack_or_gun_power, 8.0f);

	// Technologies, folders and inventions.
	EXPECT_EQ(w.ctx.map_of_technologies.find("line_drill")->id.value, 1);
	EXPECT_EQ(w.ctx.map_of_technologies.find("guild_ledgers")->id.value, 3);
	// Folder numbers are positions in the tech_folders list and start at 0, unlike ids, so 1 is
	// the second folder.
	EXPECT_EQ(*w.ctx.map_of_tech_folders.find("trade_folder"), 1);
	auto const ledger = w.ctx.map_of_inventions.find("ledger_clerks")->id;
	EXPECT_EQ(c.invention.technology_type[ledger], uint8_t(culture::tech_category::commerce));
	auto const school = *w.ctx.map_of_modifiers.find("army_tech_school");
	EXPECT_EQ(c.modifier.national_values[school].offsets[0], uint8_t(sys::national_mod_offsets::army_tech_research_bonus));

	// Pop types and the worker roles.
	auto pop = [&](std::string_view name) { return *w.ctx.map_of_poptypes.find(name); };
	auto const& cd = w.state->culture_definitions;
	EXPECT_EQ(pop("aristocrats").value, 1);
	EXPECT_EQ(pop("soldiers").value, 11);
	EXPECT_EQ(cd.farmers, pop("farmers"));
	// The map key follows the spelling of the pop type's file, labourers, which differs from that
	// of the field.
	EXPECT_EQ(cd.laborers, pop("labourers"));
	EXPECT_EQ(cd.artisans, pop("artisans"));
	EXPECT_EQ(cd.primary_factory_worker, pop("craftsmen"));
	EXPECT_EQ(cd.secondary_factory_worker, pop("clerks"));
	// The fraction is the amount of the first employee in a factory template, limited to at most
	// 1.
	EXPECT_EQ(w.state->economy_definitions.craftsmen_fraction, 0.8f);
	EXPECT_EQ(cd.rgo_owner, pop("aristocrats"));
}

} // namespace

} // namespace economy_economy_fixture_test
