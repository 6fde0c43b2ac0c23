// Events, decisions and on-action lists: the number registry, the compiling pass and its report,
// options and their words, the reports of seeded mistakes, and the fixture world's files.
#include "scenario/scripted/events.hpp"
#include "core/make_state.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/state.hpp"
#include "scenario/build_scenario.hpp"
#include "script/effect/codes.hpp"
#include "tests/support/temp_dir.hpp"
#include "platform/file_system.hpp"

namespace scripted_events_test {

namespace {

using trigger::slot_contents;
using words = std::vector<uint16_t>;

struct world {
	std::unique_ptr<sys::state> state = sys::make_state();
	parsers::scenario_building_context context{*state};
	parsers::error_handler err;

	world() {
		err.file_name = "events.txt";
		EXPECT_TRUE(state->container.issue_resize(1));
		context.map_of_issue_names.try_emplace("trade_policy", dcon::issue_id(1));
	}
	void read(void (*parse)(parsers::token_generator&, parsers::error_handler&, parsers::scenario_building_context&),
		std::string_view text) {
		parsers::token_generator gen(text);
		parse(gen, err, context);
	}
	// The first `n` stored words of an effect.
	words effect_words(dcon::effect_key key, size_t n) const {
		auto const start = size_t(state->effect_data_indices[key.value]);
		return words(state->effect_data.begin() + std::ptrdiff_t(start), state->effect_data.begin() + std::ptrdiff_t(start + n));
	}
	std::string_view text(dcon::text_key key) const {
		return state->to_string_view(key);
	}
};

// Numbers named by on-actions and effects before their blocks are read keep the rows they were
// given; each is compiled once, in the slots of its first reference; the report names the rest.
TEST(events, numbers_referenced_before_their_blocks) {
	world w;
	auto& c = w.state->container;
	auto const& nd = w.state->national_definitions;
	w.read(&parsers::parse_on_actions_file,
		"on_quarterly_pulse = { 10 = 7001 } on_colony_to_state = { 5 = 7002 } on_battle_won = { 70000 = 7001 }"
		" on_yearly_pulse = { 20 = 7001 }");
	ASSERT_EQ(c.national_event_size(), 2u);
	ASSERT_EQ(c.provincial_event_size(), 1u);
	w.read(&parsers::parse_events_file, R"(
		country_event = { id = 7001 is_triggered_only = yes title = T1 trigger = { year = 1840 }
			option = { name = A1 country_event = 7003 } }
		country_event = { id = 7002 is_triggered_only = yes title = T2 option = { name = A2 } }
		country_event = { id = 7003 is_triggered_only = yes title = T3 option = { name = A3 } }
		country_event = { id = 7004 is_triggered_only = yes }
		country_event = { id = 7005 title = FREE trigger = { year = 1840 } mean_time_to_happen = { months = 1 } option = { name = A5 } }
	)");
	// Only the free event is compiled while the files are read.
	EXPECT_EQ(c.national_event_size(), 2u);
	ASSERT_EQ(c.free_national_event_size(), 1u);
	dcon::free_national_event_id const free_event(1);
	EXPECT_EQ(w.text(c.free_national_event.name[free_event]), "FREE");
	EXPECT_EQ(c.free_national_event.legacy_id[free_event], 7005u);
	EXPECT_TRUE(c.free_national_event.trigger[free_event]);
	EXPECT_TRUE(c.free_national_event.mtth[free_event]);
	auto const picture = c.free_national_event.image[free_event];
	ASSERT_TRUE(picture);
	EXPECT_EQ(w.context.gfx_context.map_of_names.at("gfx\\pictures\\events\\GFX_event_no_image.tga"), picture);

	w.err.file_name = "pending events";
	parsers::report_event_references(w.err, w.context);
	EXPECT_EQ(w.err.errors(), "");
	EXPECT_EQ(w.err.warnings(), "Event id: 7004 defined but never triggered. \nEvent id: 7001 referenced but never defined. \n");
	EXPECT_EQ(w.err.file_name, "pending events");

	// 7003 was first named by 7001's option while the pass ran: it gets the next row.
	ASSERT_EQ(c.national_event_size(), 3u);
	char const* titles[] = {"T1", "T2", "T3"};
	for(uint16_t i = 0; i < 3; ++i)
		EXPECT_EQ(w.text(c.national_event.name[dcon::national_event_id(uint16_t(i + 1))]), titles[i]);
	auto const* e7002 = w.context.map_of_national_events.find(7002);
	ASSERT_NE(e7002, nullptr);
	EXPECT_EQ(e7002->main_slot, slot_contents::state);
	EXPECT_TRUE(e7002->resolved);
	auto const* e7003 = w.context.map_of_national_events.find(7003);
	ASSERT_NE(e7003, nullptr);
	EXPECT_EQ(e7003->id, 3);
	EXPECT_TRUE(e7003->resolved);

	// Every entry naming 7001 carries its trigger; the provincial 7001 is another event.
	ASSERT_EQ(nd.on_quarterly_pulse.size(), 1u);
	ASSERT_EQ(nd.on_yearly_pulse.size(), 1u);
	EXPECT_EQ(nd.on_quarterly_pulse[0].id, dcon::national_event_id(1));
	EXPECT_TRUE(nd.on_quarterly_pulse[0].condition);
	EXPECT_EQ(nd.on_yearly_pulse[0].condition, nd.on_quarterly_pulse[0].condition);
	EXPECT_EQ(nd.on_yearly_pulse[0].chance, 20);
	ASSERT_EQ(nd.on_battle_won.size(), 1u);
	EXPECT_EQ(nd.on_battle_won[0].chance, 4464);
	EXPECT_EQ(nd.on_battle_won[0].id, dcon::provincial_event_id(1));
	EXPECT_FALSE(nd.on_battle_won[0].condition);
	// A battle list's event runs in its province, as this too, with a nation as from.
	auto const* battle = w.context.map_of_provincial_events.find(7001);
	EXPECT_EQ(battle->main_slot, slot_contents::province);
	EXPECT_EQ(battle->this_slot, slot_contents::province);
	EXPECT_EQ(battle->from_slot, slot_contents::nation);
}

// A free event that an on-action also names becomes a free row and, in the pass, a fixed row
// compiled from the same block; the election tick takes the event's issue group.
TEST(events, free_event_also_fired_by_number) {
	world w;
	auto& c = w.state->container;
	w.read(&parsers::parse_on_actions_file, "on_election_tick = { 40000 = 42 }");
	w.read(&parsers::parse_events_file,
		"country_event = { id = 42 title = E42 issue_group = trade_policy trigger = { year = 1840 } option = { name = X } }");
	parsers::report_event_references(w.err, w.context);
	EXPECT_EQ(w.err.errors(), "");
	EXPECT_EQ(w.err.warnings(), "");
	EXPECT_EQ(c.free_national_event_size(), 1u);
	ASSERT_EQ(c.national_event_size(), 1u);
	EXPECT_EQ(w.text(c.national_event.name[dcon::national_event_id(1)]), "E42");
	auto const& tick = w.state->national_definitions.on_election_tick;
	ASSERT_EQ(tick.size(), 1u);
	EXPECT_EQ(tick[0].chance, 40000);
	EXPECT_EQ(tick[0].issue_group, dcon::issue_id(1));
	EXPECT_EQ(tick[0].condition, c.free_national_event.trigger[dcon::free_national_event_id(1)]);
}

// The words of an option: a generic scope whose limit word a top-level limit fills, simplified;
// an option whose script had an error keeps its name and weight but runs nothing.
TEST(events, option_words) {
	world w;
	auto& c = w.state->container;
	w.read(&parsers::parse_events_file, R"(
		country_event = { id = 1
			option = { name = PLAIN country_event = { id = 9 days = 3 } }
			option = { name = LIMITED limit = { year = 1840 } country_event = { id = 9 days = 3 } }
			option = { name = BROKEN country_event = { id = 9 days = 3 } no_such_effect = 1 ai_chance = { factor = 2 } }
		})");
	ASSERT_EQ(c.free_national_event_size(), 1u);
	auto const& options = c.free_national_event.options[dcon::free_national_event_id(1)];
	EXPECT_EQ(w.text(options[0].name), "PLAIN");
	ASSERT_TRUE(options[0].effect);
	// The scope of one member without a limit is unwrapped: delayed country event (237), row 1, 3 days.
	EXPECT_EQ(w.effect_words(options[0].effect, 3), (words{effect::country_event_this_nation, 1, 3}));
	ASSERT_TRUE(options[1].effect);
	auto const limited = w.effect_words(options[1].effect, 6);
	EXPECT_EQ(limited[0], 0x11BC);
	EXPECT_EQ(limited[1], 5);
	EXPECT_NE(limited[2], 0);
	EXPECT_EQ((words{limited.begin() + 3, limited.end()}), (words{effect::country_event_this_nation, 1, 3}));
	EXPECT_EQ(w.text(options[2].name), "BROKEN");
	EXPECT_TRUE(options[2].ai_chance);
	EXPECT_FALSE(options[2].effect);
	EXPECT_FALSE(options[3].name);
	EXPECT_NE(w.err.errors().find("no_such_effect"), std::string::npos) << w.err.errors();
}

// Seeded mistakes in event files, each with its exact report.
TEST(events, reports_of_seeded_mistakes) {
	std::string nineteen;
	for(int i = 0; i < 19; ++i)
		nineteen += " option = { name = O" + std::to_string(i) + " }";
	struct case_t {
		std::string text;
		char const* errors;
		char const* warnings;
	};
	case_t const cases[] = {
		{"country_event = { id = 5 is_triggered_only = yes }\ncountry_event = { id = 5 is_triggered_only = yes }",
			"More than one event given id 5 (events.txt)\n", ""},
		{"province_event = { id = 6 }\nprovince_event = { id = 6 }", "More than one event given id 6 (events.txt)\n", ""},
		{"country_event = { id = 7\n" + nineteen + "\n}", "Event given too many options (events.txt line 2)\n", ""},
		{"country_event = { id = 8\n option = { ai_chance = { factor = 1 } } }", "",
			"Event with an option with no name (events.txt line 2)\n"},
		{"country_event = { id = 9\n issue_group = nope }", "Invalid issue group nope (events.txt line 2)\n", ""},
		{"country_event = { id = abc }", "tried to parse  abc as an integer on line 1 of file events.txt\n"
			"tried to parse  abc as an integer on line 1 of file events.txt\n", ""},
	};
	for(auto const& t : cases) {
		world w;
		w.read(&parsers::parse_events_file, t.text);
		EXPECT_EQ(w.err.errors(), t.errors) << t.text;
		EXPECT_EQ(w.err.warnings(), t.warnings) << t.text;
	}
}

// An event that only a reference could fire and that nothing names gets no row, yet its options are
// compiled for their reports: their mistakes are named as a fired event's are, and the check stores
// nothing (no row, no reference to the numbers it fires, no words, texts, flags or inline events).
TEST(events, an_event_nothing_fires_has_its_options_checked_and_stores_nothing) {
	world w;
	auto& s = *w.state;
	auto& c = s.container;
	w.read(&parsers::parse_events_file, R"(country_event = { id = 7100 is_triggered_only = yes title = UNFIRED_TITLE
option = { name = UNFIRED_A
	bogus_country_effect = yes
	set_country_flag = unfired_flag
	country_event = 7102
	lambda_country_event = { title = INLINE option = { name = INLINE_A } }
	ai_chance = { factor = 2 modifier = { factor = 0 year = 1850 } } }
}
province_event = { id = 7101 is_triggered_only = yes
option = { name = UNFIRED_B
	bogus_province_effect = 3 } }
)");
	ASSERT_EQ(w.err.errors(), "");
	auto const triggers = s.trigger_data.size();
	auto const effects = s.effect_data.size();
	auto const value_modifiers = s.value_modifiers.size();

	w.err.file_name = "pending events";
	parsers::report_event_references(w.err, w.context);
	EXPECT_EQ(w.err.errors(),
		"unknown effect bogus_country_effect encountered (events.txt, line 3)\n"
		"unknown effect bogus_province_effect encountered (events.txt, line 11)\n");
	EXPECT_EQ(w.err.warnings(), "Event id: 7100 defined but never triggered. \nEvent id: 7101 defined but never triggered. \n");
	EXPECT_EQ(w.err.file_name, "pending events");

	EXPECT_EQ(c.national_event_size(), 0u);
	EXPECT_EQ(c.provincial_event_size(), 0u);
	EXPECT_EQ(w.context.map_of_national_events.find(7102), nullptr);
	EXPECT_EQ(s.trigger_data.size(), triggers);
	EXPECT_EQ(s.effect_data.size(), effects);
	EXPECT_EQ(s.value_modifiers.size(), value_modifiers);
	EXPECT_EQ(w.context.map_of_national_flags.size(), 0u);
	for(auto const* key : { "UNFIRED_TITLE", "UNFIRED_A", "UNFIRED_B", "INLINE", "INLINE_A" })
		EXPECT_FALSE(s.find_key(key)) << key;
}

// The block handlers called with the generator inside the block: each leaves it after the closing
// brace; every immediate block is compiled and the first one is the event's.
TEST(events, block_handlers_and_the_first_immediate_block) {
	world w;
	auto& c = w.state->container;
	w.read(&parsers::parse_on_actions_file, "on_battle_lost = { 1 = 3 }");
	std::string_view const text =
		"id = 2 title = FREE immediate = { prestige = 1 } immediate = { badboy = 2 } } next\n"
		"id = 3 is_triggered_only = yes title = FIXED immediate = { life_rating = 2 } immediate = { infrastructure = 1 } } last";
	parsers::token_generator gen(text);
	parsers::make_country_event(gen, w.err, w.context);
	EXPECT_EQ(gen.get().content, "next");
	parsers::make_province_event(gen, w.err, w.context);
	EXPECT_EQ(gen.get().content, "last");
	parsers::report_event_references(w.err, w.context);
	EXPECT_EQ(w.err.errors(), "");
	EXPECT_EQ(w.err.warnings(), "");

	ASSERT_EQ(c.free_national_event_size(), 1u);
	dcon::free_national_event_id const free(1);
	EXPECT_EQ(w.text(c.free_national_event.name[free]), "FREE");
	EXPECT_EQ(c.free_national_event.legacy_id[free], 2u);
	ASSERT_TRUE(c.free_national_event.immediate_effect[free]);
	EXPECT_EQ(w.effect_words(c.free_national_event.immediate_effect[free], 1)[0], 42); // prestige

	EXPECT_EQ(c.free_provincial_event_size(), 0u);
	dcon::provincial_event_id const fixed(1);
	EXPECT_EQ(w.text(c.provincial_event.name[fixed]), "FIXED");
	ASSERT_TRUE(c.provincial_event.immediate_effect[fixed]);
	EXPECT_EQ(w.effect_words(c.provincial_event.immediate_effect[fixed], 1)[0], 32); // life_rating
}

TEST(events, duplicate_free_event_is_still_made_and_first_fixed_block_wins) {
	world w;
	auto& c = w.state->container;
	w.read(&parsers::parse_on_actions_file, "on_battle_lost = { 1 = 3 }");
	w.read(&parsers::parse_events_file, "province_event = { id = 3 is_triggered_only = yes title = FIRST }"
										"province_event = { id = 3 is_triggered_only = yes title = SECOND }"
										"province_event = { id = 4 title = F1 } province_event = { id = 4 title = F2 }");
	EXPECT_EQ(c.free_provincial_event_size(), 2u);
	parsers::report_event_references(w.err, w.context);
	EXPECT_EQ(w.text(c.provincial_event.name[dcon::provincial_event_id(1)]), "FIRST");
	EXPECT_EQ(w.err.errors(), "More than one event given id 3 (events.txt)\nMore than one event given id 4 (events.txt)\n");
}

// On-action lines: the chance is the key's low 16 bits; bad numbers are reported and still give
// an entry; a block inside a list is reported and adds nothing.
TEST(on_actions, lines_and_their_reports) {
	world w;
	w.err.file_name = "on_actions.txt";
	w.read(&parsers::parse_on_actions_file,
		"on_civilize = {\n abc = 12001\n 500 = abc\n 500 = { 12001 }\n 7 < 12001\n}\non_surrender = { }");
	auto const& list = w.state->national_definitions.on_civilize;
	ASSERT_EQ(list.size(), 3u);
	EXPECT_EQ(list[0].chance, 0);
	EXPECT_EQ(list[1].chance, 500);
	EXPECT_EQ(list[2].chance, 7);
	EXPECT_EQ(list[0].id, list[2].id);
	EXPECT_NE(list[0].id, list[1].id); // event number 0
	EXPECT_TRUE(w.context.map_of_national_events.contains(0));
	EXPECT_TRUE(w.state->national_definitions.on_surrender.empty());
	EXPECT_EQ(w.err.errors(), "tried to parse  abc as an integer on line 2 of file on_actions.txt\n"
							  "tried to parse  abc as an integer on line 3 of file on_actions.txt\n"
							  "unexpected group key 500 found on line 4 of file on_actions.txt\n");
}

// Decisions: conditions, effect and weight compiled for a nation; empty blocks and missing
// pictures are said; without a picture a decision takes the shared default sprite.
TEST(decisions, blocks_and_their_reports) {
	world w;
	w.err.file_name = "d.txt";
	auto& c = w.state->container;
	w.read(&parsers::parse_decisions_file, R"(political_decisions = {
		first = {
			potential = { year = 1840 }
			allow = { }
			effect = { country_event = { id = 3 days = 2 } }
			ai_will_do = { factor = 1 }
			alert = no
		}
		second = { picture = nowhere effect = { } }
		third = yes
	}
	diplomatic_decisions = { fourth = { } })");
	ASSERT_EQ(c.decision_size(), 3u);
	dcon::decision_id const first(1), second(2), fourth(3);
	EXPECT_EQ(w.text(c.decision.name[first]), "first_title");
	EXPECT_EQ(w.text(c.decision.description[fourth]), "fourth_desc");
	EXPECT_TRUE(c.decision.potential[first]);
	EXPECT_FALSE(c.decision.allow[first]);
	EXPECT_EQ(w.effect_words(c.decision.effect[first], 3), (words{effect::country_event_this_nation, 1, 2}));
	EXPECT_TRUE(c.decision.ai_will_do[first]);
	auto const noimage = w.context.gfx_context.map_of_names.at("gfx\\pictures\\decisions\\noimage.tga");
	for(auto d : {first, second, fourth})
		EXPECT_EQ(c.decision.image[d], noimage);
	EXPECT_EQ(w.err.warnings(), "Empty allow for decision is implicit already (d.txt line 4)\n"
								"Picture nowhere does not exist  (d.txt)\n"
								"Empty effect for decision is implicit already (d.txt line 9)\n");
	EXPECT_EQ(w.err.errors(), "unexpected value key third found on line 10 of file d.txt\n");
}

// The folder gfx/pictures/<kind> below the temporary folder, holding the given files.
void make_pictures(test_support::temp_dir const& dir, char const* kind, std::initializer_list<char const*> files) {
	auto const folder = dir.path() / "gfx" / "pictures" / kind;
	std::filesystem::create_directories(folder);
	for(char const* f : files)
		std::ofstream(folder / f) << "x";
}

// A picture found under any of its extensions, in any case, is named as .tga; a decision without one
// takes its own name's. The same when the build looks for the pictures before it reads the file (the
// answers asked ahead are used, the decision's own name is looked for when asked). A name given again
// gives the same sprite, and a missing one is said again.
TEST(decisions, pictures_by_name) {
	test_support::temp_dir dir;
	make_pictures(dir, "decisions", {"by_name.png", "chosen.dds", "Other_Pic.PNG"});
	std::string_view const text = "political_decisions = { by_name = { } other = { picture = chosen }\n"
								  "third = { picture = \"other_pic\" } fourth = { picture = nowhere }\n"
								  "fifth = { picture = chosen } sixth = { picture = nowhere } seventh = { picture = other_pic } }";
	for(bool const ahead : {false, true}) {
		SCOPED_TRACE(ahead ? "looked for ahead" : "looked for when asked");
		auto const previous = std::filesystem::current_path();
		std::filesystem::current_path(dir.path());
		world w;
		EXPECT_TRUE(w.state->file_roots.add_root("."));
		if(ahead) {
			auto const pictures = fs::subfolder(fs::subfolder(fs::subfolder(fs::root_folder(w.state->file_roots), "gfx"), "pictures"), "decisions");
			parsers::look_for_pictures({text}, pictures, {".dds", ".tga", ".png"}, w.context.decision_pictures);
			auto const& found = w.context.decision_pictures.found;
			EXPECT_EQ(found.size(), 9u); // three named pictures, three extensions each
			EXPECT_TRUE(found.at("chosen.dds"));
			EXPECT_FALSE(found.at("chosen.tga"));
			EXPECT_TRUE(found.at("other_pic.png"));
			EXPECT_FALSE(found.at("nowhere.png"));
		}
		w.read(&parsers::parse_decisions_file, text);
		std::filesystem::current_path(previous);
		auto& c = w.state->container;
		auto const& names = w.context.gfx_context.map_of_names;
		EXPECT_EQ(c.decision.image[dcon::decision_id(1)], names.at("gfx\\pictures\\decisions\\by_name.tga"));
		EXPECT_EQ(c.decision.image[dcon::decision_id(2)], names.at("gfx\\pictures\\decisions\\chosen.tga"));
		EXPECT_EQ(c.decision.image[dcon::decision_id(3)], names.at("gfx\\pictures\\decisions\\other_pic.tga"));
		EXPECT_EQ(c.decision.image[dcon::decision_id(5)], c.decision.image[dcon::decision_id(2)]);
		EXPECT_EQ(c.decision.image[dcon::decision_id(7)], c.decision.image[dcon::decision_id(3)]);
		EXPECT_EQ(w.err.warnings(), "Picture nowhere does not exist  (events.txt)\nPicture nowhere does not exist  (events.txt)\n");
	}
}

// An event's picture found under any of its extensions is named as .tga, else the event shows the
// fallback picture; a name given again in a later block gives the sprite it gave first.
TEST(events, pictures_by_name) {
	test_support::temp_dir dir;
	make_pictures(dir, "events", {"harbour.dds", "riot.png", "GFX_event_no_image.tga"});
	auto const previous = std::filesystem::current_path();
	std::filesystem::current_path(dir.path());
	world w;
	EXPECT_TRUE(w.state->file_roots.add_root("."));
	w.read(&parsers::parse_events_file, R"(
		country_event = { id = 1 picture = harbour option = { name = A } }
		country_event = { id = 2 picture = riot option = { name = A } }
		province_event = { id = 3 picture = harbour option = { name = A } }
		country_event = { id = 4 picture = nowhere option = { name = A } }
		country_event = { id = 5 option = { name = A } }
		country_event = { id = 6 picture = riot option = { name = A } }
		country_event = { id = 7 picture = nowhere option = { name = A } }
	)");
	std::filesystem::current_path(previous);
	auto const& names = w.context.gfx_context.map_of_names;
	auto const harbour = names.at("gfx\\pictures\\events\\harbour.tga");
	auto const riot = names.at("gfx\\pictures\\events\\riot.tga");
	auto const fallback = names.at("gfx\\pictures\\events\\GFX_event_no_image.tga");
	EXPECT_NE(harbour, riot);
	EXPECT_NE(riot, fallback);
	auto const& rows = w.state->container.free_national_event;
	ASSERT_EQ(w.state->container.free_national_event_size(), 6u);
	dcon::gfx_object_id const expected[] = {harbour, riot, fallback, fallback, riot, fallback};
	for(uint16_t i = 0; i < 6; ++i)
		EXPECT_EQ(rows.image[dcon::free_national_event_id(uint16_t(i + 1))], expected[i]) << "country event " << i + 1;
	EXPECT_EQ(names.size(), 3u);
	EXPECT_EQ(w.err.errors(), "");
}

// The fixture world through the real build: its decision is found by the country history, its
// on-action lists and events are filled, and only the effect keys still without a compiler report.
TEST(events, fixture_world) {
	auto const previous = std::filesystem::current_path();
	std::filesystem::current_path(test_support::data_path("mini_world"));
	auto state = sys::make_state();
	parsers::error_handler err;
	EXPECT_TRUE(state->file_roots.add_root("."));
	sys::build_scenario(*state, err, {1836, 1, 1});
	std::filesystem::current_path(previous);
	auto& c = state->container;
	EXPECT_EQ(err.errors().find("no decision named"), std::string::npos) << err.errors();
	EXPECT_EQ(err.errors().find("More than one event"), std::string::npos);
	EXPECT_EQ(err.warnings().find("Event id:"), std::string::npos) << err.warnings();
	ASSERT_EQ(c.decision_size(), 1u);
	EXPECT_TRUE(c.decision.effect[dcon::decision_id(1)]);
	auto const& nd = state->national_definitions;
	ASSERT_EQ(nd.on_yearly_pulse.size(), 1u);
	ASSERT_EQ(nd.on_battle_won.size(), 1u);
	EXPECT_EQ(nd.on_battle_won[0].chance, 40000);
	EXPECT_EQ(err.errors().find("lambda_"), std::string::npos) << err.errors();
	// 1001, 1104 (on-actions), 1101 and the inline event (the decision), then 1003 and 1103 (options
	// of free events); 2001, then the inline event of its option.
	EXPECT_EQ(c.national_event_size(), 6u);
	EXPECT_EQ(c.free_national_event_size(), 2u);
	EXPECT_EQ(c.provincial_event_size(), 2u);
	EXPECT_EQ(state->to_string_view(c.national_event.name[nd.on_yearly_pulse[0].id]), "EVT_1001_NAME");
	EXPECT_TRUE(c.national_event.options[nd.on_yearly_pulse[0].id][0].effect);
	// The decision's effect fires its inline event at once; the inline event is compiled.
	dcon::national_event_id const academy(4);
	EXPECT_EQ(state->to_string_view(c.national_event.name[academy]), "EVT_ACADEMY_OPENED_NAME");
	EXPECT_TRUE(c.national_event.options[academy][0].effect);
	auto const fires = [&](dcon::effect_key key, uint16_t code, uint16_t id) {
		auto const* d = state->effect_data.data() + state->effect_data_indices[key.value];
		auto const* end = d + effect::node_length(d);
		uint16_t const node[] = {code, id};
		return std::search(d, end, std::begin(node), std::end(node)) != end;
	};
	EXPECT_TRUE(fires(c.decision.effect[dcon::decision_id(1)], 238, 4));
	// 2001 runs in its province, which is also its this slot: 315 fires the inline province event
	// with that province as its from (240, the form with a nation there, is not used).
	dcon::provincial_event_id const feast(2);
	EXPECT_EQ(state->to_string_view(c.provincial_event.name[feast]), "EVT_HARVEST_FEAST_NAME");
	EXPECT_TRUE(c.provincial_event.options[feast][0].effect);
	EXPECT_TRUE(fires(c.provincial_event.options[dcon::provincial_event_id(1)][0].effect, 315, 2));
	EXPECT_FALSE(fires(c.provincial_event.options[dcon::provincial_event_id(1)][0].effect, 240, 2));
}

// Every national list of the file, with the slots an event first named there is compiled in.
TEST(on_actions, each_national_list_fills_its_member_with_its_slots) {
	using nd = nations::national_definitions;
	constexpr auto n = slot_contents::nation;
	constexpr auto st = slot_contents::state;
	constexpr auto e = slot_contents::empty;
	struct list_case {
		std::string_view key;
		std::vector<sys::fixed_event> nd::*list;
		slot_contents main, this_slot, from;
	};
	list_case const lists[] = {
		{"on_yearly_pulse", &nd::on_yearly_pulse, n, n, e},
		{"on_quarterly_pulse", &nd::on_quarterly_pulse, n, n, e},
		{"on_surrender", &nd::on_surrender, n, n, n},
		{"on_new_great_nation", &nd::on_new_great_nation, n, n, e},
		{"on_lost_great_nation", &nd::on_lost_great_nation, n, n, e},
		{"on_colony_to_state", &nd::on_colony_to_state, st, n, e},
		{"on_state_conquest", &nd::on_state_conquest, st, n, e},
		{"on_colony_to_state_free_slaves", &nd::on_colony_to_state_free_slaves, st, n, e},
		{"on_debtor_default", &nd::on_debtor_default, n, n, n},
		{"on_debtor_default_small", &nd::on_debtor_default_small, n, n, n},
		{"on_debtor_default_second", &nd::on_debtor_default_second, n, n, n},
		{"on_civilize", &nd::on_civilize, n, n, e},
		{"on_my_factories_nationalized", &nd::on_my_factories_nationalized, n, n, n},
		{"on_crisis_declare_interest", &nd::on_crisis_declare_interest, n, n, e},
		{"on_election_started", &nd::on_election_started, n, n, e},
		{"on_election_finished", &nd::on_election_finished, n, n, e},
	};
	world w;
	std::string text;
	for(size_t i = 0; i < std::size(lists); ++i)
		text += std::string(lists[i].key) + " = { " + std::to_string(i + 1) + " = " + std::to_string(8001 + i) + " }\n";
	w.read(&parsers::parse_on_actions_file, text);
	EXPECT_EQ(w.err.errors(), "");
	auto const& defs = w.state->national_definitions;
	for(size_t i = 0; i < std::size(lists); ++i) {
		auto const& t = lists[i];
		SCOPED_TRACE(t.key);
		auto const& entries = defs.*(t.list);
		ASSERT_EQ(entries.size(), 1u);
		EXPECT_EQ(entries[0].chance, i + 1);
		EXPECT_EQ(entries[0].id, dcon::national_event_id(uint16_t(i + 1)));
		auto const* pending = w.context.map_of_national_events.find(int32_t(8001 + i));
		ASSERT_NE(pending, nullptr);
		EXPECT_EQ(pending->main_slot, t.main);
		EXPECT_EQ(pending->this_slot, t.this_slot);
		EXPECT_EQ(pending->from_slot, t.from);
	}
}

} // namespace

// An `if` nested past the parsers' limit in an event's option is named once, however the event is
// read: a free event, one fired by number only, and a free event that an on-action also names
// (whose block is compiled twice, as a free row and a fixed one).
TEST(events, a_group_nested_too_deeply_is_named_once) {
	struct case_row {
		char const* name;
		char const* on_actions;
		char const* header;
	} const rows[] = {
		{ "free", "", "id = 42" },
		{ "fired by number only", "on_election_tick = { 100 = 42 }", "id = 42 is_triggered_only = yes" },
		{ "free and fired by number", "on_election_tick = { 100 = 42 }", "id = 42" },
	};
	for(auto const& row : rows) {
		SCOPED_TRACE(row.name);
		world w;
		w.read(&parsers::parse_on_actions_file, row.on_actions);
		std::string text = std::string("country_event = { ") + row.header + " title = E42\noption = { name = X\n";
		for(int32_t i = 0; i < 300; ++i)
			text += "if = { ";
		text += "prestige = 1 ";
		for(int32_t i = 0; i < 300; ++i)
			text += "} ";
		text += "\n} }";
		w.read(&parsers::parse_events_file, text);
		parsers::report_event_references(w.err, w.context);
		auto const& errors = w.err.errors();
		size_t named = 0;
		for(size_t at = errors.find("too deeply nested"); at != std::string::npos; at = errors.find("too deeply nested", at + 1))
			++named;
		EXPECT_EQ(named, 1u) << errors;
	}
}

} // namespace scripted_events_test
