// Events fired by number and by block, leaders and renaming, effects keyed by a definition's
// name, the keys of an event option and what its effect may nest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.hpp"
#include "tests/script/effect/effect_fixture.hpp"
#include "script/event_blocks.hpp"

namespace effect_events_test {

namespace {

using namespace effect_test;

constexpr auto E = sc::empty;

// A number names an event through the registry of its kind; the compiled words carry the row's
// number instead, here 1 for event 5. Slots belong to the record, while the code word is chosen
// afresh at each reference from the effect's own main and this slots.
TEST(EffectEvents, FirstReferenceMakesTheRowAndFixesItsSlots) {
	world w;
	auto& events = w.ctx.map_of_provincial_events;
	EXPECT_EQ(compile_members(w, "province_event = 5", sc::province, sc::pop).w, (words{effect::province_event_immediate_this_pop,
		1}));
	// find returns null for an unregistered number, so this has to stop the test before the lines
	// below dereference it.
	ASSERT_NE(events.find(5), nullptr);
	EXPECT_EQ(events.find(5)->id, 1);
	EXPECT_EQ(events.find(5)->main_slot, sc::province);
	// The effect ran with a pop in its this slot, yet the record's this is the province: the event
	// takes the province as both main and this, and the effect's this slot becomes the event's
	// from.
	EXPECT_EQ(events.find(5)->this_slot, sc::province);
	EXPECT_EQ(events.find(5)->from_slot, sc::pop);
	// A later reference reuses the row and changes nothing of the record.
	EXPECT_EQ(compile_members(w, "province_event = 5", sc::province, sc::nation).w,
		(words{effect::province_event_immediate_this_nation, 1}));
	// The nation reference above got its own code word, but the from slot stays the pop of the
	// first reference.
	EXPECT_EQ(events.find(5)->from_slot, sc::pop);
	EXPECT_EQ(w.state->container.provincial_event_size(), 1u);

	// In the number form the scope is checked before the number is registered, so a misplaced
	// reference leaves neither words nor a record for 6. The block form behaves differently: its
	// id is registered even when the scope is refused.
	auto const wrong = compile_members(w, "province_event = 6", sc::nation, sc::nation);
	EXPECT_EQ(wrong.w, words{});
	EXPECT_EQ(wrong.errors, "province_event effect used in an incorrect scope type (f.txt, line 1)\n");
	EXPECT_EQ(events.find(6), nullptr);

	// A known id is used as it is; a record without one gets a row and loses its free-only mark.
	w.ctx.map_of_national_events.try_emplace(77, parsers::pending_event{.id = 12});
	// This record has no id yet, so the reference below has to create its row. It becomes 1
	// although a provincial row already exists, because each kind of event numbers its own rows.
	w.ctx.map_of_national_events.try_emplace(78, parsers::pending_event{.free_only = true});
	EXPECT_EQ(compile_members(w, "country_event = 77 country_event = 78", sc::province, sc::state).w,
		(words{effect::country_event_immediate_province_this_state, 12, effect::country_event_immediate_province_this_state, 1}));
	EXPECT_FALSE(w.ctx.map_of_national_events.find(78)->free_only);
	EXPECT_EQ(w.ctx.map_of_national_events.find(78)->from_slot, sc::state);
}

// The delayed form is three words, code, row and days; with days zero or absent, the two-word
// immediate code is written instead. Days take one 16-bit word, so 70000 is stored as 70000 -
// 65536 = 4464.
TEST(EffectEvents, BlockFormDelaysOnlyForPositiveDays) {
	world w;
	// The cases share one world, so 1001 stays national row 1 however often it is named, and 2002
	// is provincial row 1. A block that names no id writes row 0 and still reports nothing.
	struct {
		char const* text;
		sc main;
		sc this_slot;
		words expected;
		char const* errors;
	} const cases[] = {
		{"country_event = { id = 1001 days = 5 }", sc::nation, sc::nation, {effect::country_event_this_nation, 1, 5}, ""},
		{"country_event = { id = 1001 days = 0 } country_event = { id = 1001 }", sc::nation, sc::nation,
			{effect::country_event_immediate_this_nation, 1, effect::country_event_immediate_this_nation, 1}, ""},
		{"country_event = { id = 1001 days = 70000 }", sc::nation, sc::state, {effect::country_event_this_state, 1, 4464}, ""},
		{"country_event = { id = 1001 }", sc::province, sc::pop, {effect::country_event_immediate_province_this_pop, 1}, ""},
		{"country_event = { days = 3 }", sc::province, sc::province, {effect::country_event_province_this_province, 0, 3}, ""},
		{"country_event = { id = 1001 }", sc::state, sc::nation, {}, "country_event effect used in an incorrect scope type state (f.txt, line 1)\n"},
		{"province_event = { id = 2002 days = 3 }", sc::province, sc::empty, {},
			"province_event effect used in an incorrect scope type province (f.txt, line 1)\n"},
		{"province_event = { id = 2002 days = 3 }", sc::province, sc::state, {effect::province_event_this_state, 1, 3}, ""},
	};
	for(auto const& c : cases) {
		SCOPED_TRACE(c.text);
		auto const r = compile_members(w, c.text, c.main, c.this_slot);
		EXPECT_EQ(r.w, c.expected);
		EXPECT_EQ(r.errors, c.errors);
	}
	// The block's id is resolved while the block is read, whatever the scope then says.
	EXPECT_NE(w.ctx.map_of_provincial_events.find(2002), nullptr);
}

TEST(EffectEvents, AFullEventKindIsReportedAndMakesNoRow) {
	world w;
	auto& c = w.state->container;
	// Creation returns an id that tests false once the container has no room, which ends the loop
	// with the kind full.
	while(c.create_national_event()) { }
	auto const r = compile_members(w, "country_event = 9", sc::nation, sc::nation);
	// The number form still writes its code when no row can be had, with 0 in place of the row;
	// rows count from 1, so 0 stands for no event.
	EXPECT_EQ(r.w, (words{effect::country_event_immediate_this_nation, 0}));
	EXPECT_EQ(r.errors, "no more events of this kind can be created; event 9 is left without one (f.txt, line 1)\n");
	// Nothing is registered for 9, so the registry holds no record that lacks a row.
	EXPECT_EQ(w.ctx.map_of_national_events.find(9), nullptr);
}

// An inline event is a new row of its kind, made whatever the slots, and fired at once by the code
// of the enclosing main and this slots; other slots are reported and fire nothing.
TEST(EffectInlineEvents, CodeByEnclosingSlotsAndARowEachTime) {
	world w;
	auto const& c = w.state->container;
	// The order of the cases matters to the row numbers, since the world is shared and refused
	// cases also use up a row: the eight accepted country cases take rows 1 to 8 and the two
	// refused ones 9 and 10. Provincial rows start again at 1.
	struct {
		char const* key;
		sc main;
		sc this_slot;
		int code; // -1: the slots fit no code
		char const* errors;
	} const cases[] = {
		{"lambda_country_event", sc::nation, sc::nation, effect::country_event_immediate_this_nation, ""},
		{"lambda_country_event", sc::nation, sc::state, effect::country_event_immediate_this_state, ""},
		{"lambda_country_event", sc::nation, sc::province, effect::country_event_immediate_this_province, ""},
		{"lambda_country_event", sc::nation, sc::pop, effect::country_event_immediate_this_pop, ""},
		{"lambda_country_event", sc::province, sc::nation, effect::country_event_immediate_province_this_nation, ""},
		{"lambda_country_event", sc::province, sc::state, effect::country_event_immediate_province_this_state, ""},
		{"lambda_country_event", sc::province, sc::province, effect::country_event_immediate_province_this_province, ""},
		{"lambda_country_event", sc::province, sc::pop, effect::country_event_immediate_province_this_pop, ""},
		{"lambda_country_event", sc::pop, sc::nation, -1, "lambda_country_event effect used in an incorrect scope type pop (f.txt)\n"},
		{"lambda_country_event", sc::nation, sc::empty, -1,
			"lambda_country_event effect used in an incorrect scope type nation (f.txt)\n"},
		{"lambda_province_event", sc::province, sc::nation, effect::province_event_immediate_this_nation, ""},
		{"lambda_province_event", sc::province, sc::state, effect::province_event_immediate_this_state, ""},
		{"lambda_province_event", sc::province, sc::province, effect::province_event_immediate_this_province, ""},
		{"lambda_province_event", sc::province, sc::pop, effect::province_event_immediate_this_pop, ""},
		{"lambda_province_event", sc::nation, sc::nation, -1,
			"lambda_province_event effect used in an incorrect scope type nation (f.txt)\n"},
		{"lambda_province_event", sc::province, sc::rebel, -1,
			"lambda_province_event effect used in an incorrect scope type province (f.txt)\n"},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(std::string(k.key) + " in " + std::to_string(int(k.main)) + "/" + std::to_string(int(k.this_slot)));
		bool const national = std::string_view(k.key) == "lambda_country_event";
		// The count is read through a lambda because it is needed both before and after the
		// compile, for whichever kind the key makes.
		auto const rows = [&] { return national ? c.national_event_size() : c.provincial_event_size(); };
		// Rows are numbered from 1, so the row about to be made is this count plus one; with 7
		// rows present the event's word is 8.
		uint32_t const before = rows();
		auto const r = compile_members(w, std::string(k.key) + " = { title = T }", k.main, k.this_slot);
		// The row appears even where the slots fit no code, because the block is read before the
		// slots are judged. A mismatch here would make the expected word below meaningless, so the
		// test stops.
		ASSERT_EQ(rows(), before + 1);
		EXPECT_EQ(r.w, k.code < 0 ? words{} : (words{uint16_t(k.code), uint16_t(before + 1)}));
		EXPECT_EQ(r.errors, k.errors);
	}
	// Inline events have no number: nothing waits in the registries.
	EXPECT_EQ(w.ctx.map_of_national_events.size(), 0u);
	EXPECT_EQ(w.ctx.map_of_provincial_events.size(), 0u);
}

// The block is compiled as an event of its kind whose from slot is the enclosing this slot, and its
// properties reach the row; the key is read in option and random bodies too.
TEST(EffectInlineEvents, BlockBecomesTheRowInItsOwnSlots) {
	world w;
	auto& c = w.state->container;
	// The outer effect has a province as main and a state as this. The inner event is national, so
	// its main is a nation and its from is that state, which is what lets is_slave compile to the
	// state code inside from.
	auto const r = compile_members(w,
		"lambda_country_event = { title = T desc = D major = yes allow_multiple_instances = yes"
		" immediate = { from = { is_slave = yes } } option = { name = A prestige = 1 } }",
		sc::province, sc::state);
	EXPECT_EQ(r.errors, "");
	ASSERT_EQ(r.w, (words{effect::country_event_immediate_province_this_state, 1}));
	dcon::national_event_id const id(1);
	EXPECT_EQ(w.state->to_string_view(c.national_event.name[id]), "T");
	EXPECT_EQ(w.state->to_string_view(c.national_event.description[id]), "D");
	EXPECT_TRUE(c.national_event.is_major.get(id));
	EXPECT_TRUE(c.national_event.allow_multiple_instances.get(id));
	EXPECT_TRUE(c.national_event.options[id][0].effect);
	// `from` inside the event: main nation (480), members in the state the effect's this slot held.
	auto const immediate = c.national_event.immediate_effect[id];
	ASSERT_TRUE(immediate);
	// A key is turned into an offset by effect_data_indices, and node_length tells how many words
	// belong to the node that starts there. A scope's second word counts everything after the
	// first: 2 here is itself plus one plain code.
	auto const* p = w.state->effect_data.data() + w.state->effect_data_indices[immediate.value];
	EXPECT_EQ(words(p, p + effect::node_length(p)), (words{effect::from_scope_nation, 2,
		without_payload(effect::is_slave_state_yes)}));

	// The words are the code, size 5, limit 0 for no trigger, the chance 50, then the event's code
	// and row. The row is 2 because the block compiled above already took national row 1.
	auto const random = compile_members(w, "random = { chance = 50 lambda_country_event = { } }", sc::nation, sc::nation);
	EXPECT_EQ(random.w, (words{limited(effect::random_scope), 5, 0, 50, effect::country_event_immediate_this_nation, 2}));
	parsers::error_handler err("f.txt");
	// The text starts after the option's opening brace, which the caller of make_event_option has
	// already consumed; the last brace closes the option itself.
	parsers::token_generator gen("name = A lambda_province_event = { } }");
	parsers::event_building_context event{w.ctx, sc::province, sc::nation, sc::empty};
	auto const option = parsers::make_event_option(gen, err, event);
	EXPECT_EQ(err.errors(), "");
	ASSERT_TRUE(option.effect);
	auto const* o = w.state->effect_data.data() + w.state->effect_data_indices[option.effect.value];
	// The stored effect starts directly with the event's code: simplification leaves no enclosing
	// scope around a single member. The row is 1, as no provincial event was made before in this
	// world.
	EXPECT_EQ(words(o, o + effect::node_length(o)), (words{effect::province_event_immediate_this_nation, 1}));
}

TEST(EffectInlineEvents, AFullEventKindIsReportedAndFiresNothing) {
	world w;
	auto& c = w.state->container;
	while(c.create_provincial_event()) { }
	uint32_t const full = c.provincial_event_size();
	auto const r = compile_members(w, "lambda_province_event = { title = T }", sc::province, sc::province);
	// Unlike the number form, which writes its code with row 0, a block that gets no row writes no
	// words at all.
	EXPECT_EQ(r.w, words{});
	EXPECT_EQ(r.errors,
		"no more events of this kind can be created; the lambda_province_event block is left without one (f.txt, line 1)\n");
	EXPECT_EQ(c.provincial_event_size(), full);
}

// Leader names are numbered from 0 and stored as two words, low half first. Each accepted mention
// adds a name, even a repeated one: Nelson is 0, 1 and 2 here. The 32 and 33 are the fixture's
// bold and veteran traits.
TEST(EffectLeadersAndNames, NamesAreAddedOnlyInScope) {
	world w;
	EXPECT_EQ(compile_members(w, "define_general = { name = Nelson personality = bold background = veteran }", sc::nation).w,
		(words{effect::define_general, 0, 0, 32, 33}));
	EXPECT_EQ(compile_members(w, "kill_leader = Nelson kill_leader = Nelson", sc::nation).w, (words{effect::kill_leader, 1, 0,
		effect::kill_leader, 2, 0}));
	// Both effects are refused in a province and must leave the name list alone. Hood getting 3 on
	// the next line proves it; had Drake been added, the number would be higher.
	EXPECT_EQ(compile_members(w, "define_general = { name = Drake } kill_leader = Drake", sc::province).w, words{});
	EXPECT_EQ(compile_members(w, "kill_leader = Hood", sc::nation).w, (words{effect::kill_leader, 3, 0}));

	// Region names go through the text keys, not the leader name list, so the same text twice
	// gives the same two words twice.
	auto const a = compile_members(w, "change_region_name = Wessex change_region_name = Wessex", sc::province);
	ASSERT_EQ(a.w.size(), 6u);
	EXPECT_EQ(a.w[0], effect::change_region_name_province);
	EXPECT_EQ(a.w[3], effect::change_region_name_province);
	EXPECT_EQ(a.w[1], a.w[4]);
	EXPECT_EQ(a.w[2], a.w[5]);
	// The two words hold the key's index, low half first, which is one less than the key's value.
	// Adding the text again returns the key it already has, so the comparison holds.
	EXPECT_EQ(uint32_t(a.w[1] | (a.w[2] << 16)) + 1, w.state->add_key_win1252("Wessex").value);
}

TEST(EffectByName, IssuesAndReformsByTheirType) {
	world w;
	auto& c = w.state->container;
	auto const political = c.create_issue();
	auto const party = c.create_issue();
	auto const economic = c.create_reform();
	// The type chooses the outcome: 1 compiles to the political code, 0 marks a party issue, which
	// is refused even with a known option in a nation, and reform type 4 gives the economic code.
	// The no_trade case also shows that the option name is checked before the scope, as only the
	// name is reported in a province.
	c.issue.issue_type[political] = 1;
	c.issue.issue_type[party] = 0;
	c.reform.reform_type[economic] = 4;
	w.ctx.map_of_issue_names.insert_or_assign("trade_policy", political);
	w.ctx.map_of_issue_names.insert_or_assign("party_line", party);
	w.ctx.map_of_reform_names.insert_or_assign("economy", economic);
	struct {
		char const* text;
		sc main;
		words expected;
		char const* errors;
	} const cases[] = {
		{"trade_policy = free_trade", sc::nation, {effect::political_reform_nation, 11}, ""},
		{"trade_policy = no_trade", sc::province, {}, "named issue effect used with an invalid option name (f.txt, line 1)\n"},
		{"trade_policy = free_trade", sc::province, {}, "named issue effect used in an invalid context (f.txt, line 1)\n"},
		{"party_line = free_trade", sc::nation, {}, "named issue effect used with a party issue (f.txt, line 1)\n"},
		{"economy = no_army", sc::nation, {effect::economic_reform, 24}, ""},
		{"economy = nope", sc::state, {}, "named reform effect used with an invalid option name (f.txt, line 1)\n"},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.text);
		auto const r = compile_members(w, k.text, k.main);
		EXPECT_EQ(r.w, k.expected);
		EXPECT_EQ(r.errors, k.errors);
	}
}

TEST(EffectOption, OptionKeysAtItsTopLevelOnly) {
	world w;
	parsers::error_handler err("f.txt");
	// The keys match whatever their case, as NAME and Ai_Chance show. The name inside the if is
	// not an option key there and is reported as an unknown effect.
	parsers::token_generator gen("NAME = EVT_A Ai_Chance = { factor = 2 } chance = 10 limit = { is_canal_enabled = 1 } prestige = 1 "
								 "if = { name = EVT_B }");
	parsers::effect_building_context e(w.ctx, sc::nation, sc::nation, E);
	e.in_event = true;
	// The scope header is laid down by hand: code, size, limit. limit_position points at index 2,
	// where the limit's trigger key is written, hence the 1 found there afterwards. The size stays
	// 0 because parse_event_option does not fill it in. Prestige 1 follows as the float
	// 0x3F800000, low half first.
	e.compiled_effect = {limited(effect::generic_scope), 0, 0};
	e.limit_position = 2;
	auto const o = parsers::parse_event_option(gen, err, e);
	EXPECT_EQ(o.name, w.state->add_key_win1252("EVT_A"));
	EXPECT_EQ(o.ai_chance.value, 1);
	EXPECT_EQ(o.chance, 10);
	EXPECT_EQ(err.errors(), "unknown effect name encountered (f.txt, line 1)\n");
	EXPECT_EQ(e.compiled_effect, (words{limited(effect::generic_scope), 0, 1, effect::prestige, 0x0000, 0x3F80,
		limited(effect::if_scope), 2, 0}));
}

// The plain codes of a stored effect, in the order they run, scopes walked into.
void plain_codes(uint16_t const* node, std::vector<uint16_t>& out) {
	// The mask strips the flag and payload bits, so a code compares equal however it was written,
	// for example with or without a limit.
	auto const c = uint16_t(node[0] & effect::code_mask);
	if(c < effect::first_scope_code) {
		out.push_back(c);
		return;
	}
	uint16_t const* const end = node + effect::node_length(node);
	// Members begin after the code word, the size word and any extra header words such as a limit
	// or a chance. Each step is one whole node, so payload words are never mistaken for codes.
	for(auto const* m = node + 2 + effect::scope_extra_header_words(node[0]); m < end; m += effect::node_length(m))
		plain_codes(m, out);
}

// An option's effect nested deeper than the parsers' limit: the option's block is one level, so 255
// nested `if` blocks fit; from the 256th the group is named once, skipped, and the option keeps the
// rest of its effects (and runs them).
TEST(EffectOption, AGroupNestedPastTheLimitIsNamedAndSkippedAndTheRestKept) {
	// With 255 ifs the option's own block makes 256 levels, exactly the limit; 256 ifs make 257.
	// The largest cases check that skipping a group copes with any such depth and still finds its
	// end.
	struct depth_case {
		int32_t ifs;
		bool fits;
	} const cases[] = {{255, true}, {256, false}, {257, false}, {10'000, false}, {200'000, false}};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.ifs);
		world w;
		std::string text = "name = A\ntreasury = 1\n";
		for(int32_t i = 0; i < k.ifs; ++i)
			text += "if = { ";
		text += "prestige = 1 ";
		for(int32_t i = 0; i < k.ifs; ++i)
			text += "} ";
		text += "\nbadboy = 1\n}";
		parsers::error_handler err("f.txt");
		parsers::token_generator gen(text);
		parsers::event_building_context event{w.ctx, sc::nation, sc::nation, E};
		auto const option = parsers::make_event_option(gen, err, event);
		EXPECT_EQ(err.errors(), k.fits ? "" : "too deeply nested group (more than 256 levels) skipped, found on line 3 of file f.txt\n");
		EXPECT_EQ(option.name, w.state->add_key_win1252("A"));
		EXPECT_TRUE(option.effect) << "the option runs nothing";
		// The expectation above does not stop the test, so this guards the lookup below against an
		// empty key while letting the remaining depths run.
		if(!option.effect)
			continue;
		std::vector<uint16_t> codes;
		plain_codes(w.state->effect_data.data() + w.state->effect_data_indices[option.effect.value], codes);
		// Prestige sits in the innermost if, so it vanishes with the skipped group, while treasury
		// and badboy stay in their written order.
		EXPECT_EQ(codes, k.fits ? (std::vector<uint16_t>{effect::treasury_nation, effect::prestige, effect::badboy})
								: (std::vector<uint16_t>{effect::treasury_nation, effect::badboy}));
		EXPECT_EQ(gen.get().type, parsers::token_type::end_of_file) << "the option is read through its close";
	}
}

} // namespace

} // namespace effect_events_test
