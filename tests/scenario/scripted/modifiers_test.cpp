// Modifier rows from national values, triggered, event and static modifiers, and the row capacity.
#include "scenario/scripted/modifiers.hpp"
#include "core/make_state.hpp"
#include <memory>

#include <gtest/gtest.h>

#include <string>

#include "core/state.hpp"
#include "scenario/scripted/static_modifiers.hpp"

namespace scripted_modifiers_test {

namespace {

// The order of the members matters: ctx is built from *state, so state has to be declared, and
// thus constructed, before it.
struct modifiers_fixture : ::testing::Test {
	std::unique_ptr<sys::state> state = sys::make_state();
	parsers::scenario_building_context ctx{*state};
	parsers::error_handler err{"common/x.txt"};

	// A second run replaces source, so blocks kept by an earlier run must not be read after it.
	template<typename F>
	void run(F&& parse, std::string const& text) {
		// Kept blocks point into the text: it lives as long as the fixture.
		source = text;
		parsers::token_generator gen{std::string_view(source)};
		parse(gen, err, ctx);
	}
	std::string source;
	// A name missing from the map gives the null id, which tests as false, so a lookup can be
	// checked directly.
	dcon::modifier_id named(std::string_view name) {
		auto const* id = ctx.map_of_modifiers.find(name);
		return id ? *id : dcon::modifier_id{};
	}
	std::string_view text_of(dcon::text_key k) {
		return sys::key_string(state->key_buffer, k);
	}
	auto& rows() {
		return state->container.modifier;
	}
};

TEST_F(modifiers_fixture, national_values_take_their_file_position_as_icon_and_only_national_values) {
	// The written icons 9 and 7 give way to the positions 0 and 2, counted from the first block of
	// the file.
	run(parsers::parse_nationalvalues_file, "nv_a = { icon = 9 prestige = 1 }\nnv_b = { attack = 2 }\nnv_c = { icon = 7 supply_limit = 3 }");
	EXPECT_EQ(state->container.modifier_size(), 3u);
	auto const c = named("nv_c");
	ASSERT_TRUE(c);
	EXPECT_EQ(rows().icon[c], 2);
	EXPECT_EQ(rows().icon[named("nv_a")], 0);
	EXPECT_EQ(text_of(rows().name[c]), "nv_c");
	EXPECT_EQ(text_of(rows().desc[c]), "nv_c_desc");
	// supply_limit is provincial, but its counterpart 101 lands in the national list; the
	// provincial list of the row stays empty.
	EXPECT_EQ(rows().national_values[c].offsets[0], 101);
	EXPECT_EQ(rows().national_values[c].values[0], 3.0f);
	EXPECT_EQ(rows().province_values[c].offsets[0], 0);
	// A provincial value without a counterpart is lost.
	EXPECT_EQ(rows().national_values[named("nv_b")].offsets[0], 0);
	EXPECT_EQ(ctx.number_of_national_values_seen, 3u);
	EXPECT_EQ(err.errors(), "");
}

TEST_F(modifiers_fixture, event_modifiers_keep_both_lists_and_a_later_name_wins_the_map) {
	// The second "good" creates a third row instead of changing the first.
	run(parsers::parse_event_modifiers_file, "good = { icon = 4 local_rgo_output = 0.1 prestige = 1 }\nbad = { }\ngood = { icon = 5 }");
	EXPECT_EQ(state->container.modifier_size(), 3u);
	// Ids start at 1. The first "good" has to be reached by its id, because the name map now leads
	// to the later row.
	dcon::modifier_id const first{1};
	EXPECT_EQ(rows().icon[first], 4);
	EXPECT_EQ(rows().province_values[first].offsets[0], 19);
	EXPECT_EQ(rows().national_values[first].offsets[0], 54);
	EXPECT_EQ(named("good"), dcon::modifier_id{3});
	EXPECT_EQ(text_of(rows().desc[named("bad")]), "bad_desc");
}

TEST_F(modifiers_fixture, triggered_modifiers_keep_their_conditions_for_the_second_pass) {
	// The key is matched in any letter case, so TRIGGER counts as a second trigger block. In calm,
	// trigger is a plain value: it is reported and keeps no pending block, yet calm still gets its
	// list entry.
	run(parsers::parse_triggered_modifiers_file,
		"boom = {\n trigger = { year = 1840 }\n icon = 3\n supply_limit = 2\n TRIGGER = { war = yes }\n}\n"
		"calm = { trigger = yes attrition = 1 }\n");
	auto const& list = state->national_definitions.triggered_modifiers;
	ASSERT_EQ(list.size(), 2u);
	EXPECT_EQ(list[0].modifier, named("boom"));
	EXPECT_EQ(list[1].modifier, named("calm"));
	// The condition stays null at this stage; only the second pass fills it.
	EXPECT_FALSE(list[0].trigger);
	auto const boom = named("boom");
	EXPECT_EQ(rows().icon[boom], 3);
	EXPECT_EQ(rows().national_values[boom].offsets[0], 101);
	EXPECT_EQ(rows().province_values[boom].offsets[0], 0);
	// attrition has no national counterpart, so the row of calm ends up without values.
	EXPECT_EQ(rows().national_values[named("calm")].offsets[0], 0);

	// Both trigger blocks of the first modifier are kept, each at its first token.
	ASSERT_EQ(ctx.triggered_modifiers.size(), 2u);
	for(auto const& [expected, pending] : {std::pair{"year", ctx.triggered_modifiers[0]}, std::pair{"war", ctx.triggered_modifiers[1]}}) {
		// The index is the position in triggered_modifiers, so both blocks lead back to boom at 0.
		EXPECT_EQ(pending.index, 0u);
		// Reading moves a generator forward, so a copy is read and the kept one stays at its
		// start. Its first token is the key, which shows that the opening brace was already
		// consumed.
		auto gen = pending.generator;
		EXPECT_EQ(gen.get().content, expected);
	}
	EXPECT_EQ(err.errors(), "unexpected value key trigger found on line 7 of file common/x.txt\n");
}

TEST_F(modifiers_fixture, static_modifiers_by_fixed_name) {
	// Names match in any letter case and are stored in lower case. A block with an unknown name
	// and a plain value under a known name are both reported and create no row.
	run(parsers::parse_static_modifiers_file,
		"Very_Easy_Player = { prestige = 1 }\n"
		"WAR = { supply_limit = 2 attack = 1 }\n"
		"coastal = { prestige = 1 population_growth = 0.1 }\n"
		"bad_debter = { icon = 3 }\n"
		"in_bankrupcy = { icon = 3 }\n"
		"core = { }\ncore = { icon = 1 }\n"
		"peace = 3\n"
		"unknown = { }\n");
	auto const& nd = state->national_definitions;
	ASSERT_TRUE(nd.very_easy_player);
	EXPECT_EQ(text_of(rows().name[nd.very_easy_player]), "very_easy_player");
	EXPECT_FALSE(rows().desc[nd.very_easy_player]);
	EXPECT_EQ(named("war"), nd.war);
	// war keeps national values only: supply_limit turns into 101 and attack is lost. coastal
	// below keeps both lists.
	EXPECT_EQ(rows().national_values[nd.war].offsets[0], 101);
	EXPECT_EQ(rows().national_values[nd.war].offsets[1], 0);
	EXPECT_EQ(rows().province_values[nd.war].offsets[0], 0);
	EXPECT_EQ(rows().national_values[nd.coastal].offsets[0], 54);
	EXPECT_EQ(rows().province_values[nd.coastal].offsets[0], 14);
	// bad_debter gets the fixed icon 10 in spite of the 3 in its block, while in_bankrupcy takes
	// its icon from the file.
	EXPECT_EQ(rows().icon[nd.bad_debter], 10);
	EXPECT_EQ(rows().icon[nd.in_bankrupcy], 3);
	// The six earlier blocks made rows 1 to 6, so the second core is row 7, and the member follows
	// the later block.
	EXPECT_EQ(nd.core, dcon::modifier_id{7});
	EXPECT_EQ(rows().icon[nd.core], 1);
	EXPECT_FALSE(nd.peace);
	EXPECT_FALSE(nd.great_power);
	EXPECT_FALSE(nd.reserved_static_modifier);
	EXPECT_EQ(state->container.modifier_size(), 7u);
	EXPECT_EQ(err.errors(), "unexpected value key peace found on line 8 of file common/x.txt\n"
		"unexpected group key unknown found on line 9 of file common/x.txt\n");
}

TEST_F(modifiers_fixture, static_modifier_members_are_forty_consecutive_ids_in_table_order) {
	auto& nd = state->national_definitions;
	auto const* first = &nd.very_easy_player;
	// Table order and member order must be changed together: entry i has to point at the member i
	// places after very_easy_player. The reserved member closes the run at index 39.
	for(size_t i = 0; i < parsers::static_modifier_table.size(); ++i)
		EXPECT_EQ(&(nd.*parsers::static_modifier_table[i].member), first + i) << parsers::static_modifier_table[i].name;
	EXPECT_EQ(&nd.reserved_static_modifier, first + 39);

	// A named handler reads its block like the file does.
	std::string text = "max_tax = 1 }";
	// The named handler starts inside the block, so the text holds no name and no opening brace,
	// only the content and the closing one.
	parsers::token_generator gen{std::string_view(text)};
	parsers::make_static_modifier_base_values(gen, err, ctx);
	EXPECT_EQ(rows().national_values[nd.base_values].offsets[0], 17);
}

// Every named handler fills the member of its own name.
TEST_F(modifiers_fixture, each_named_static_modifier_handler_fills_its_own_member) {
	struct named_handler {
		std::string_view name;
		void (*read)(parsers::token_generator&, parsers::error_handler&, parsers::scenario_building_context&);
	};
// Each table row names its reader. A "handler" row expands to an entry with the name and the
// function, a "file" row to nothing, so the array holds just the modifiers that have a named
// function.
#define NAMED_HANDLER_ROW_handler(name) named_handler{#name, &parsers::make_static_modifier_##name},
#define NAMED_HANDLER_ROW_file(name)
#define NAMED_HANDLER_ROW(name, storage, icon, reader) NAMED_HANDLER_ROW_##reader(name)
	named_handler const handlers[] = {SORVELIN_STATIC_MODIFIERS(NAMED_HANDLER_ROW)};
#undef NAMED_HANDLER_ROW
#undef NAMED_HANDLER_ROW_file
#undef NAMED_HANDLER_ROW_handler
	EXPECT_EQ(std::size(handlers), 30u);
	auto const& nd = state->national_definitions;
	for(auto const& h : handlers) {
		SCOPED_TRACE(h.name);
		// A lone closing brace is an empty block, which is enough to create the row and set the
		// member.
		parsers::token_generator gen{std::string_view("}")};
		h.read(gen, err, ctx);
		auto const* id = ctx.map_of_modifiers.find(std::string(h.name));
		ASSERT_NE(id, nullptr);
		// The table supplies the member that belongs to the name, so a handler that fills another
		// member fails here even though the name map is right.
		for(auto const& row : parsers::static_modifier_table) {
			if(row.name == h.name) {
				EXPECT_EQ(nd.*row.member, *id);
			}
		}
	}
	EXPECT_EQ(err.errors(), "");
}

TEST_F(modifiers_fixture, a_full_modifier_table_creates_nothing_and_says_where) {
	// Filling the table by hand leaves no row for the blocks parsed below.
	while(state->container.modifier_size() < dcon::detail::modifier_kind::capacity)
		(void)state->container.create_modifier();
	run(parsers::parse_nationalvalues_file, "\nnv_late = { prestige = 1 }\nnv_after = { }");
	run(parsers::parse_triggered_modifiers_file, "tm = { trigger = { } }");
	EXPECT_EQ(state->container.modifier_size(), dcon::detail::modifier_kind::capacity);
	EXPECT_FALSE(ctx.map_of_modifiers.contains("nv_late"));
	// The list entry is added even without a row, and its modifier id is null.
	ASSERT_EQ(state->national_definitions.triggered_modifiers.size(), 1u);
	EXPECT_FALSE(state->national_definitions.triggered_modifiers[0].modifier);
	EXPECT_EQ(err.errors(), "Too many modifiers; nv_late was not created (common/x.txt line 2)\n"
		"Too many modifiers; nv_after was not created (common/x.txt line 3)\n"
		"Too many modifiers; tm was not created (common/x.txt line 1)\n");
}

} // namespace

} // namespace scripted_modifiers_test
