// The world generator: one seed gives the same bytes, its command line refuses what it cannot use,
// and the scenario builder reads what it writes into a scenario file that loads again.
#include <gtest/gtest.h>
#include "core/make_state.hpp"
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/state.hpp"
#include "scenario/build_scenario.hpp"
#include "serialization/game_files.hpp"
#include "tests/support/temp_dir.hpp"
#include "worldgen/world.hpp"
#include "worldgen/worldgen.hpp"
#include "core/interface/gui_element_definition.hpp"
#include "platform/file_system.hpp"
#include "core/map_state.hpp"

namespace worldgen_test {

namespace {

namespace fsys = std::filesystem;

constexpr char const* small_scale = "0.03";

int run_generator(std::string const& arguments) {
	int const status = std::system((std::string(WORLDGEN_PATH) + " " + arguments + " >/dev/null 2>&1").c_str());
	return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The world in the folder built as the program builds it (the folder as its game folder, the
// program's assets beside it), into state; false when the roots are refused.
bool build_in(fsys::path const& folder, sys::state& state, parsers::error_handler& err) {
	auto const previous = fsys::current_path();
	fsys::current_path(folder);
	bool const rooted = state.file_roots.add_root(".") && state.file_roots.set_assets_folder(ENGINE_TEST_ASSETS_DIR);
	if(rooted)
		sys::build_scenario(state, err, sys::year_month_day{1836, 1, 1});
	fsys::current_path(previous);
	return rooted;
}

// Every file below the folder by its relative path.
std::map<std::string, std::string> folder_contents(fsys::path const& root) {
	std::map<std::string, std::string> files;
	for(auto const& e : fsys::recursive_directory_iterator(root))
		if(e.is_regular_file())
			files[fsys::relative(e.path(), root).string()] = test_support::read_file(e.path());
	return files;
}

TEST(worldgen, one_seed_gives_the_same_bytes_and_another_seed_differs) {
	test_support::temp_dir tmp;
	auto const a = tmp.path() / "a";
	auto const b = tmp.path() / "b";
	auto const c = tmp.path() / "c";
	ASSERT_EQ(run_generator(a.string() + " -seed 11 -scale " + small_scale), 0);
	ASSERT_EQ(run_generator(b.string() + " -seed 11 -scale " + small_scale), 0);
	ASSERT_EQ(run_generator(c.string() + " -seed 12 -scale " + small_scale), 0);
	auto const first = folder_contents(a);
	EXPECT_GT(first.size(), 100u);
	EXPECT_TRUE(first == folder_contents(b));
	auto const other = folder_contents(c);
	EXPECT_NE(first.at("map/definition.csv"), other.at("map/definition.csv"));
	EXPECT_NE(first.at("map/provinces.bmp"), other.at("map/provinces.bmp"));
}

TEST(worldgen, command_line_refuses_what_it_cannot_use) {
	test_support::temp_dir tmp;
	auto const out = tmp.path().string() + "/w";
	struct refused {
		std::string arguments;
	};
	refused const cases[] = {{""}, {out + " -scale 0"}, {out + " -scale 1.5"}, {out + " -scale half"}, {out + " -seed"},
		{out + " -seed 12x"}, {out + " -unknown 1"}, {out + " " + out + "2"}};
	for(auto const& c : cases) {
		EXPECT_EQ(run_generator(c.arguments), 2) << c.arguments;
		EXPECT_FALSE(fsys::exists(out)) << c.arguments;
	}
}

// Two syllables give at most 2,304 names; asked for more, the maker goes on with longer ones, never
// repeating a name, and a wider range asked for after that still gets names of its own.
TEST(worldgen, names_asked_beyond_what_two_syllables_give_stay_distinct_and_end) {
	worldgen::rng random(7);
	worldgen::name_maker names(random);
	std::set<std::string> seen;
	size_t longest = 0;
	for(int32_t i = 0; i < 3000; ++i) {
		auto const name = names.key(2, 2);
		EXPECT_TRUE(seen.insert(name).second) << name;
		longest = std::max(longest, name.size());
	}
	// Two syllables are at most eight letters.
	EXPECT_GT(longest, 8u);
	for(int32_t i = 0; i < 500; ++i) {
		auto const name = names.make(2, 3);
		ASSERT_FALSE(name.empty());
		std::string lower = name;
		lower[0] = char(lower[0] - 'A' + 'a');
		EXPECT_TRUE(seen.insert(lower).second) << name;
	}
}

// The pop types weighed as a large mod weighs them: only their files change, the builder reads them
// without a problem, and their weights hold some 13,500 condition-weighted blocks.
TEST(worldgen, mod_shaped_pops_change_only_the_pop_types_and_build_cleanly) {
	test_support::temp_dir tmp;
	auto const plain = tmp.path() / "plain";
	auto const mod = tmp.path() / "mod";
	ASSERT_EQ(run_generator(plain.string() + " -seed 11 -scale " + small_scale), 0);
	ASSERT_EQ(run_generator(mod.string() + " -seed 11 -scale " + small_scale + " -mod-shaped-pops"), 0);
	auto const a = folder_contents(plain);
	auto const b = folder_contents(mod);
	ASSERT_EQ(a.size(), b.size());
	size_t changed = 0;
	for(auto const& [path, text] : a) {
		bool const pop_type = path.rfind("poptypes/", 0) == 0;
		if(!pop_type) {
			EXPECT_TRUE(b.at(path) == text) << path;
		} else {
			EXPECT_NE(b.at(path), text) << path;
			++changed;
		}
	}
	EXPECT_EQ(changed, 11u);

	auto state = sys::make_state();
	parsers::error_handler err;
	ASSERT_TRUE(build_in(mod, *state, err));
	EXPECT_FALSE(err.fatal);
	EXPECT_EQ(err.errors(), "");
	auto const& c = state->container;
	size_t blocks = 0;
	auto count = [&](dcon::value_modifier_key k) {
		if(k)
			blocks += state->value_modifiers[k.index()].segments_count;
	};
	for(auto t : c.pop_type_range()) {
		for(auto i : c.ideology_range())
			count(c.pop_type.ideology.get(t, i));
		for(auto o : c.issue_option_range())
			count(c.pop_type.issues.get(t, o));
		for(auto u : c.pop_type_range())
			count(c.pop_type.promotion.get(t, u));
		count(c.pop_type.migration_target[t]);
		count(c.pop_type.country_migration_target[t]);
	}
	EXPECT_GT(blocks, 13000u);
	EXPECT_LT(blocks, 14000u);
}

// Seed 3 puts a capital on the shore of an inland sea only, which the builder takes for a lake: the
// nation gets no navy there.
TEST(worldgen, builder_reads_the_generated_world_without_errors_and_its_scenario_file_loads) {
	for(uint64_t seed : {5u, 3u}) {
		SCOPED_TRACE(seed);
		test_support::temp_dir tmp;
		double const scale = std::atof(small_scale);
		std::string error;
		ASSERT_TRUE(worldgen::generate(worldgen::options{seed, scale}, tmp.path(), error)) << error;
		auto const sizes = worldgen::sizes_for(scale);

		auto state = sys::make_state();
		parsers::error_handler err;
		// As the program builds: the copied fixture windows draw with the program's own sprites.
		ASSERT_TRUE(build_in(tmp.path(), *state, err));

		EXPECT_FALSE(err.fatal);
		EXPECT_EQ(err.errors(), "");
		auto const& c = state->container;
		// Every province row of the definitions, every pop entry (no two alike in a province) and every
		// nation's tag are read, and the province image fills the map.
		auto const definitions = test_support::read_file(tmp.path() / "map/definition.csv");
		EXPECT_EQ(c.province_size(), uint32_t(std::count(definitions.begin(), definitions.end(), '\n') - 1));
		EXPECT_NEAR(double(c.province_size()), double(sizes.provinces), 0.1 * sizes.provinces);
		EXPECT_EQ(c.pop_size(), sizes.pops);
		EXPECT_EQ(c.national_identity_size(), sizes.nations + 1);
		EXPECT_GT(state->world_map.size_x, 0u);
		EXPECT_GT(c.province_adjacency_size(), c.province_size());
		EXPECT_GT(c.navy_size(), 0u);
		// Leaders are named as a reader writes names: each word capitalised.
		EXPECT_GT(c.leader_size(), 0u);
		for(auto l : c.leader_range()) {
			auto const name = state->to_string_view(c.leader.name[l]);
			ASSERT_FALSE(name.empty());
			EXPECT_TRUE(name[0] >= 'A' && name[0] <= 'Z') << name;
		}

		// Every save array the build leaves must have the width a load expects, or the file is refused.
		std::vector<uint8_t> file;
		ASSERT_TRUE(sys::make_scenario_file(*state, 0, 0x5F00'0000, file));
		auto loaded = sys::make_state();
		auto scratch = sys::make_state();
		ASSERT_TRUE(sys::read_scenario_file(*loaded, file.data(), file.size(), "generated.bin", *scratch));
		EXPECT_EQ(loaded->container.pop_size(), c.pop_size());
		EXPECT_EQ(loaded->container.province_size(), c.province_size());
	}
}

// The generated world carries the fixture's interface files as they are (the technology window laid
// out for its own technologies), with the files their sprites and models name; built with the
// program's assets folder, it has the fixture's windows and the program's own. A fixture without an
// interface folder is refused.
TEST(worldgen, the_generated_world_carries_the_fixture_interface_files) {
	test_support::temp_dir tmp;
	std::string error;
	ASSERT_TRUE(worldgen::generate(worldgen::options{5, std::atof(small_scale)}, tmp.path(), error)) << error;
	auto const fixture = test_support::data_path("mini_world");
	int32_t copied = 0;
	for(auto const& e : fsys::directory_iterator(fixture / "interface")) {
		if(e.path().extension() != ".gui" && e.path().extension() != ".gfx")
			continue;
		++copied;
		auto const there = tmp.path() / "interface" / e.path().filename();
		ASSERT_TRUE(fsys::is_regular_file(there)) << there;
		if(e.path().filename() != "windows_technology.gui") {
			EXPECT_EQ(test_support::read_file(there), test_support::read_file(e.path())) << there;
		}
	}
	EXPECT_GE(copied, 7);
	// The bitmap fonts the GUI files name, the tooltips' among them.
	for(auto const* font : {"Arial14.fnt", "Arial14.tga", "garamond_14.fnt", "garamond_16.tga"}) {
		EXPECT_EQ(test_support::read_file(tmp.path() / "gfx/fonts" / font),
			test_support::read_file(fixture / "gfx/fonts" / font)) << font;
	}
	// The texts of the front end's buttons and headers come with it (the quit button's, the list's
	// sort headers'), from the program's interface files, not the fixture's own tables.
	auto const texts = test_support::read_file(tmp.path() / "localisation/interface.csv");
	for(auto const* line : {"fe_quit;Quit;", "fe_sort_country;Country;", "fe_sort_prestige;Prestige;"})
		EXPECT_NE(texts.find(line), std::string::npos) << line;
	// A texture named .dds that the fixture has as .png comes under the fixture's name.
	for(auto const* named : {"gfx/interface/mini_icon.dds", "gfx/interface/terrainimg_plains.png", "gfx/anims/cube.xac",
			"gfx/anims/cube_idle.xsm"})
		EXPECT_EQ(test_support::read_file(tmp.path() / named), test_support::read_file(fixture / named)) << named;

	auto state = sys::make_state();
	parsers::error_handler err;
	ASSERT_TRUE(build_in(tmp.path(), *state, err));
	EXPECT_EQ(err.errors(), "");
	std::set<std::string> windows;
	for(auto const& d : state->ui_definitions.gui)
		if(ui::is_top_level(d))
			windows.emplace(state->to_string_view(dcon::text_key(d.name)));
	for(auto const* name : {"mini_window", "templates_window", "tree_window", "generated_window", "bramo_map_legend_rank",
			"bramo_console_window"})
		EXPECT_TRUE(windows.contains(name)) << name;

	worldgen::file_set files;
	EXPECT_FALSE(worldgen::copy_interface(tmp.path() / "none", files, error));
	EXPECT_NE(error.find("interface"), std::string::npos) << error;
	EXPECT_TRUE(files.empty());
}

// Every good a factory makes is on sale from the start and needed by every pop type: the history
// places factories of every made good and the computer players may build any, so a good held back
// from the market, or needed by one small pop type alone, is made and hardly bought.
TEST(worldgen, every_made_good_is_on_sale_from_the_start_and_needed_by_every_pop_type) {
	test_support::temp_dir tmp;
	std::string error;
	ASSERT_TRUE(worldgen::generate(worldgen::options{3, std::atof(small_scale)}, tmp.path(), error)) << error;
	auto state = sys::make_state();
	parsers::error_handler err;
	ASSERT_TRUE(build_in(tmp.path(), *state, err));
	auto const& c = state->container;
	int32_t made = 0;
	for(auto f : c.factory_type_range()) {
		auto const k = c.factory_type.output[f];
		ASSERT_TRUE(bool(k));
		++made;
		auto const name = state->to_string_view(c.commodity.name[k]);
		EXPECT_TRUE(c.commodity.is_available_from_start.get(k)) << name;
		for(auto t : c.pop_type_range()) {
			float const need = c.pop_type.life_needs.get(t, k) + c.pop_type.everyday_needs.get(t, k) +
				c.pop_type.luxury_needs.get(t, k);
			EXPECT_GT(need, 0.0f) << name << " by " << state->to_string_view(c.pop_type.name[t]);
		}
	}
	EXPECT_GT(made, 0);
}

// A price moves a hundredth a day toward its target, and only when the target is more than that
// away. Seed 7's full-size world had a good at 2.09 whose target stayed within that band of its price
// for a whole year: every generated good costs enough for the band to be a tenth of a per cent, and
// little enough that its price, with three times as much asked as offered, stays below 100, the
// widest figure the trade window's price field holds.
TEST(worldgen, every_goods_base_price_keeps_its_daily_step_small_and_its_price_inside_the_trade_field) {
	test_support::temp_dir tmp;
	std::string error;
	ASSERT_TRUE(worldgen::generate(worldgen::options{7, std::atof(small_scale)}, tmp.path(), error)) << error;
	auto state = sys::make_state();
	parsers::error_handler err;
	ASSERT_TRUE(build_in(tmp.path(), *state, err));
	auto const& c = state->container;
	int32_t goods = 0;
	for(auto k : c.commodity_range()) {
		if(!(c.commodity.cost[k] > 0.0f))
			continue;
		++goods;
		EXPECT_GE(c.commodity.cost[k], 10.0f) << state->to_string_view(c.commodity.name[k]);
		EXPECT_LT(c.commodity.cost[k] * std::sqrt(3.0f), 100.0f) << state->to_string_view(c.commodity.name[k]);
	}
	EXPECT_GE(goods, 40);
}

// The end of the block that opens at text[open] ('{'), or the text's end.
size_t block_end(std::string const& text, size_t open) {
	int32_t depth = 0;
	for(size_t i = open; i < text.size(); ++i) {
		depth += text[i] == '{' ? 1 : text[i] == '}' ? -1 : 0;
		if(depth == 0)
			return i;
	}
	return text.size();
}

// An effect over every owned province of a selection never turns them all to one good (a nation's
// land piled onto one good that nobody buys): no "trade_goods" effect inside an "any_owned" block,
// its conditions (the "limit" blocks) aside. Seed 3's small world wrote one before.
TEST(worldgen, no_effect_turns_every_province_of_a_selection_to_one_good) {
	test_support::temp_dir tmp;
	std::string error;
	ASSERT_TRUE(worldgen::generate(worldgen::options{3, std::atof(small_scale)}, tmp.path(), error)) << error;
	int32_t selections = 0;
	for(auto const* folder : {"decisions", "events"}) {
		for(auto const& e : fsys::directory_iterator(tmp.path() / folder)) {
			auto const text = test_support::read_file(e.path());
			for(size_t at = text.find("any_owned = {"); at != std::string::npos; at = text.find("any_owned = {", at + 1)) {
				++selections;
				size_t const open = text.find('{', at);
				std::string effect = text.substr(open, block_end(text, open) - open + 1);
				for(size_t l = effect.find("limit = {"); l != std::string::npos; l = effect.find("limit = {")) {
					size_t const lo = effect.find('{', l);
					effect.erase(l, block_end(effect, lo) - l + 1);
				}
				EXPECT_EQ(effect.find("trade_goods ="), std::string::npos) << e.path() << ": " << effect;
			}
		}
	}
	EXPECT_GT(selections, 0);
}

} // namespace

} // namespace worldgen_test
