// The finishing steps' script buttons and checks: compiled keys and script bits, unit places,
// flags, government ids, and what the fixture world gives for each.
#include "scenario/finishing.hpp"
#include "core/interface/ui_definitions.hpp"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "core/container_sizing.hpp"
#include "core/state.hpp"
#include "parsing/interface/gui_files.hpp"
#include "parsing/text/values.hpp"
#include "scenario/build_scenario.hpp"
#include "script/effect/codes.hpp"
#include "script/trigger/codes.hpp"
#include "tests/scenario/common_file_support.hpp"
#include "tests/support/temp_dir.hpp"
#include "platform/file_system.hpp"

namespace finishing_checks_test {

namespace {

// The stored words of a condition key: its code word, then its size word or payload.
std::vector<uint16_t> trigger_words(sys::state const& s, uint16_t key) {
	if(!key)
		return {};
	auto const* start = s.trigger_data.data() + s.trigger_data_indices[key];
	auto const code = start[0] & trigger::code_mask;
	size_t const length = code >= 739 ? size_t(1 + start[1]) : size_t(1 + trigger::data_sizes[code]);
	return std::vector<uint16_t>(start, start + length);
}

std::vector<uint16_t> effect_words(sys::state const& s, uint16_t key) {
	if(!key)
		return {};
	auto const* start = s.effect_data.data() + s.effect_data_indices[key];
	return std::vector<uint16_t>(start, start + effect::node_length(start));
}

// Yes/no conditions store no payload; "= no" asks for "not equal".
constexpr uint16_t is_coastal_yes = 0x1000 | trigger::no_payload | 222;
constexpr uint16_t war_no = 0x6000 | trigger::no_payload | 88;
// prestige = 1 (a float in two words, low first) and life_rating = 1 (one word).
std::vector<uint16_t> const prestige_1 = {42, 0x0000, 0x3F80};
std::vector<uint16_t> const life_rating_1 = {32, 1};

ui::element_definition const* record_named(sys::state const& s, std::string_view name) {
	for(auto const& d : s.ui_definitions.gui)
		if(s.to_string_view(dcon::text_key(d.name)) == name)
			return &d;
	return nullptr;
}

// A state whose GUI definitions hold the buttons of one .gui text, its blocks kept for compiling.
struct button_world : scenario_test::build_fixture {
	std::string text;
	explicit button_world(std::string gui) : text(std::move(gui)) {
		err.file_name = "buttons.gui";
		parsers::token_generator gen(text);
		parsers::parse_gui_file(gen, err, ctx.gfx_context);
		err.file_name = "builder";
	}
	ui::button_data const& button(std::string_view name) const {
		auto const* d = record_named(*state, name);
		EXPECT_NE(d, nullptr) << name;
		static ui::button_data none{};
		return d ? d->data.button : none;
	}
};

TEST(button_scripts, compiled_in_their_scopes_under_the_gui_file_name) {
	button_world w(R"(guiTypes = {
	nationScriptButtonType = {
		name = "only_effect"
		effect = { prestige = 1 }
	}
	provinceScriptButtonType = {
		name = "province_button"
		allow = { is_coastal = yes }
		effect = { life_rating = 1 }
	}
	provinceScriptButtonType = {
		name = "bad_allow"
		allow = { war = no }
	}
	nationScriptButtonType = {
		name = "no_scripts"
	}
})");
	ASSERT_EQ(w.err.errors(), "");
	sys::state const& s = *w.state;
	parsers::compile_button_scripts(*w.state, w.err, w.ctx);

	auto const& only_effect = w.button("only_effect");
	EXPECT_EQ(only_effect.allow, 0);
	EXPECT_EQ(effect_words(s, only_effect.effect), prestige_1);
	EXPECT_EQ(only_effect.button_flags & ui::button_script_mask, ui::button_is_nation_script);

	// A province button: province in main and this.
	auto const& province = w.button("province_button");
	EXPECT_EQ(trigger_words(s, province.allow), (std::vector<uint16_t>{is_coastal_yes}));
	EXPECT_EQ(effect_words(s, province.effect), life_rating_1);
	EXPECT_EQ(province.button_flags & ui::button_script_mask, ui::button_is_province_script);

	// A nation-only condition in a province button: reported under the .gui file's name, and the
	// key the compiler gives (none) is stored with the script bit.
	auto const& bad = w.button("bad_allow");
	EXPECT_EQ(bad.allow, 0);
	EXPECT_EQ(bad.button_flags & ui::button_script_mask, ui::button_is_province_script);
	EXPECT_EQ(w.err.errors(), "war trigger used in an incorrect scope type province(buttons.gui, line 13)\n");
	EXPECT_EQ(w.err.file_name, "builder");

	// Neither block: a plain button.
	auto const& plain = w.button("no_scripts");
	EXPECT_EQ(plain.allow, 0);
	EXPECT_EQ(plain.effect, 0);
	EXPECT_EQ(plain.button_flags & ui::button_script_mask, 0);
}

TEST(button_scripts, a_province_block_on_a_nation_button_is_refused) {
	button_world w(R"(guiTypes = {
	nationScriptButtonType = { name = "mixed" allow = { war = no } }
	provinceScriptButtonType = { name = "other" allow = { is_coastal = yes } effect = { life_rating = 1 } }
})");
	// Point the province button's blocks at the nation button, as no single element can.
	auto& q = w.ctx.gfx_context.button_scripts;
	auto const mixed = q.queue(parsers::button_script_pass::nation_allows)[0].target;
	q.set_target(parsers::button_script_pass::province_allows, 0, mixed);
	q.set_target(parsers::button_script_pass::province_effects, 0, mixed);
	parsers::compile_button_scripts(*w.state, w.err, w.ctx);
	EXPECT_EQ(w.err.errors(), "Button mixed in buttons.gui has both province and nation scripting set\n"
							  "Button mixed in buttons.gui has both province and nation scripting set\n");
	auto const& b = w.button("mixed");
	EXPECT_EQ(trigger_words(*w.state, b.allow), (std::vector<uint16_t>{war_no}));
	EXPECT_EQ(b.effect, 0);
	EXPECT_EQ(b.button_flags & ui::button_script_mask, ui::button_is_nation_script);
}

// Provinces 1 to 3 are land, 4 is sea; 1 has a port it touches, 2 a port it does not touch, 3 none.
struct unit_world : scenario_test::build_fixture {
	std::array<dcon::province_id, 5> p{};
	unit_world() {
		auto& c = state->container;
		for(int i = 1; i <= 4; ++i) {
			p[i] = c.create_province();
			c.province.name[p[i]] = state->add_key_win1252("PROV" + std::to_string(i));
		}
		state->province_definitions.first_sea_province = p[4];
		c.province.port_to[p[1]] = p[4];
		c.province.port_to[p[2]] = p[4];
		(void)c.create_province_adjacency(p[1], p[4]);
	}
};

TEST(finishing_checks, navies_need_a_reachable_port_and_armies_land) {
	unit_world w;
	auto& c = w.state->container;
	for(int i = 1; i <= 4; ++i) {
		c.navy_set_location(c.create_navy(), w.p[i]);
		c.army_set_location(c.create_army(), w.p[i]);
	}
	sys::check_unit_locations(*w.state, w.err);
	EXPECT_EQ(w.err.errors(), "Navy defined in PROV2; but said province isn't connected to a sea province\n"
							  "Navy defined in PROV3; but said province isn't connected to a sea province\n"
							  "Army defined in PROV4 which is a sea province\n");
	EXPECT_EQ(w.err.warnings(), "");
}

TEST(finishing_checks, flags_per_tag_and_distinct_flag_type) {
	test_support::temp_dir dir;
	for(auto name : {"ARN.tga", "ARN_monarchy.tga", "BEL_republic.tga"})
		dir.write(std::string("gfx/flags/") + name, "x");
	scenario_test::build_fixture w;
	auto& c = w.state->container;
	scenario_test::in_folder here(dir.path());
	ASSERT_TRUE(w.state->file_roots.add_root("."));
	for(auto tag : {"ARN", "BEL"})
		c.national_identity.identifying_int[c.create_national_identity()] =
			nations::tag_to_identifying_int(tag[0], tag[1], tag[2]);
	// Two monarchies share one flag; the republic has its own.
	for(uint8_t flag : {uint8_t(4), uint8_t(4), uint8_t(1)})
		c.government_type.flag[c.create_government_type()] = flag;
	sys::check_flags(*w.state, w.err);
	EXPECT_EQ(w.err.warnings(), "Flag missing ARN_republic.tga\n"
								"Flag missing BEL.tga\n"
								"Flag missing BEL_monarchy.tga\n");
	EXPECT_EQ(w.err.errors(), "");
}

TEST(finishing_checks, government_ids_beyond_the_government_types) {
	scenario_test::build_fixture w;
	auto& c = w.state->container;
	auto const republic = c.create_government_type();
	c.government_type.name[republic] = w.state->add_key_win1252("republic");
	dcon::size_arrays(*w.state, {dcon::array_key::government_type});
	auto const identity = c.create_national_identity();
	c.national_identity.identifying_int[identity] = nations::tag_to_identifying_int('A', 'R', 'N');
	c.national_identity.name[identity] = w.state->add_key_win1252("Arnland");
	auto const nation = c.create_nation();
	(void)c.try_create_identity_holder(nation, identity);
	c.province_ownership_set_nation(dcon::province_ownership_id(c.create_province().value), nation);
	auto const rebels = c.create_rebel_type();
	c.rebel_type.name[rebels] = w.state->add_key_win1252("anarchists");
	for(uint8_t beyond : {uint8_t(1), uint8_t(2)}) {
		c.nation.government_type[nation] = dcon::government_type_id(beyond);
		c.rebel_type.government_change.get(rebels, republic) = dcon::government_type_id(beyond);
		parsers::error_handler err;
		sys::check_government_ids(*w.state, err);
		EXPECT_EQ(err.errors(), beyond == 1 ? ""
			: "Government for 'Arnland' (ARN) is not valid\n"
			  "Government change for rebel type 'anarchists' with government 'republic' is not valid\n");
	}
}

// The fixture world: its script buttons compiled, every flag but one present, units in place.
TEST(finishing_checks, fixture_world) {
	scenario_test::build_fixture w;
	{
		scenario_test::in_folder here(test_support::data_path("mini_world"));
		ASSERT_TRUE(w.state->file_roots.add_root("."));
		sys::build_scenario(*w.state, w.err, {1836, 1, 1});
	}
	auto const& s = *w.state;
	EXPECT_FALSE(w.err.fatal);
	for(auto line : {"Navy defined", "Army defined", "Government for", "Government change", "scripting set", "mini.gui"})
		EXPECT_EQ(w.err.errors().find(line), std::string::npos) << line << "\n" << w.err.errors();
	auto const warnings = w.err.warnings();
	auto const first_flag = warnings.find("Flag missing");
	ASSERT_NE(first_flag, std::string::npos) << warnings;
	EXPECT_EQ(warnings.substr(first_flag), "Flag missing REB_republic.tga\n");

	// The nation button is the window's second child, recorded just before the window (icon,
	// button, window); the province button follows the window. Other files may come first.
	auto const* nation = record_named(s, "mini_raise_funds");
	auto const* province = record_named(s, "mini_improve_land");
	auto const* window = record_named(s, "mini_window");
	ASSERT_TRUE(nation && province && window);
	EXPECT_EQ(nation - window, -1);
	EXPECT_EQ(province - window, 1);
	EXPECT_EQ(window[-2].name, record_named(s, "mini_icon")->name);
	EXPECT_EQ(nation->data.button.button_flags & ui::button_script_mask, ui::button_is_nation_script);
	EXPECT_EQ(province->data.button.button_flags & ui::button_script_mask, ui::button_is_province_script);
	EXPECT_EQ(trigger_words(s, nation->data.button.allow), (std::vector<uint16_t>{war_no}));
	EXPECT_EQ(trigger_words(s, province->data.button.allow), (std::vector<uint16_t>{is_coastal_yes}));
	EXPECT_EQ(effect_words(s, nation->data.button.effect), prestige_1);
	EXPECT_EQ(effect_words(s, province->data.button.effect), life_rating_1);
}

} // namespace

} // namespace finishing_checks_test
