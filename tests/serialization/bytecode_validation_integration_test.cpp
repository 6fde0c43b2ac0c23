// Scenario files whose bytecode stores the evaluator could not walk safely are refused: one crafted
// file per rule, each written as a real scenario file and read back.
#include <gtest/gtest.h>
#include "core/make_state.hpp"
#include "core/interface/ui_definitions.hpp"
#include "platform/file_system.hpp"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/state.hpp"
#include "script/effect/codes.hpp"
#include "script/trigger/codes.hpp"
#include "serialization/bytecode_validation.hpp"
#include "serialization/container_stream.hpp"
#include "serialization/record_stream.hpp"
#include "serialization/game_files.hpp"
#include "tests/serialization/records_in_range.hpp"
#include "tests/serialization/stream_fixture.hpp"
#include "tests/support/temp_dir.hpp"

namespace bytecode_validation_integration_test {

namespace {

using trigger::association_eq;
namespace tc = trigger::codes;
// Set on a code word that no data follows. Key 1 of the filled world is such a condition, one word
// long.
constexpr uint16_t np = trigger::no_payload;
// Set on an effect scope that carries a limit, the key of a condition, right after its size word.
// A limit of 0 names no condition and is accepted, as words 15 and 24 of the filled effect store
// show.
constexpr uint16_t lim = effect::scope_has_limit;

// Zeroes every condition, effect and value modifier key that the filled rows hold.
void clear_keys(sys::state& s) {
	// The catalogue describes the container's records by kind, name and cell width, so key columns
	// are found without listing them here, and a new column of a key type is cleared as well.
	auto const& cat = dcon::container_catalogue();
	void* const c = &s.container;
	for(uint32_t r = 0; r < cat.record_count; ++r) {
		auto const& rec = cat.records[r];
		// Matches on part of the type's name, and takes a missing name as no key. Types that hold
		// keys inside a larger record, such as event options, do not match and are emptied
		// separately in fill_valid.
		auto const is_key = [](char const* name) {
			std::string const t = name ? name : "";
			return t.find("trigger_key") != std::string::npos || t.find("effect_key") != std::string::npos ||
				t.find("value_modifier_key") != std::string::npos;
		};
		// The row count belongs to the record's kind, not to the record. A plain column is cleared
		// in one run of rows times cell width, an array once for each of its columns. A key of 0
		// names nothing and passes validation.
		uint32_t const rows = cat.kinds[rec.kind].size(c);
		if(rec.what == dcon::stream::record_kind::column && is_key(rec.type_name))
			std::memset(rec.cells(c), 0, size_t(rows) * rec.width);
		else if(rec.what == dcon::stream::record_kind::array && is_key(rec.element_name))
			for(uint32_t col = 0; col < rec.array_width(c); ++col)
				std::memset(rec.array_cells(c, col), 0, size_t(rows) * rec.width);
	}
}

// A filled world (every kind has rows) with one canal, conditions naming culture 2, province 3 and
// canal 1, two scripted conditions (the second names the first), a value modifier and an effect.
void fill_valid(sys::state& s) {
	auto& c = s.container;
	// Order matters here: populating fills the key columns too, so the keys can be cleared only
	// afterwards, and the few keys that the tests rely on are set after that.
	stream_test::populate(c, 7, 8);
	stream_test::keep_records_in_range(s);
	clear_keys(s);
	s.key_buffer = {'a', 0};
	// The array widths the filled container uses.
	s.national_definitions.flag_variable_names.assign(3, dcon::text_key(1));
	s.national_definitions.variable_names.assign(3, dcon::text_key(1));
	// Save sections hold the province flags exactly as wide as their names (3, as populated).
	s.province_definitions.flag_variable_names.assign(3, dcon::text_key(1));
	// Canals are counted from 1 in a condition's payload. With one entry here, 1 is the only
	// number that passes, and the damage table tries 0 and 2.
	s.province_definitions.canals.assign(1, dcon::province_adjacency_id{});
	// The tests change this store by word number, so adding or removing a word moves their
	// targets. A scope's size word counts itself and all that follows in the scope: the 5 at word
	// 3 covers words 3 to 7, and the 4 at word 9 covers words 9 to 12.
	s.trigger_data = {
		0x6934,                                           // key 0
		uint16_t(tc::port_province | association_eq | np), // key 1: is a port
		uint16_t(trigger::or_generic_scope), 5,           // key 2: or {
		uint16_t(tc::is_primary_culture_nation | association_eq), 2, //   primary culture 2
		uint16_t(tc::test | association_eq), 1,           //   scripted condition 1 }
		uint16_t(trigger::scope_code::integer_scope), 4, 3, uint16_t(tc::is_canal_enabled | association_eq), 1, // key 3: province 3 { canal 1 }
	};
	// Entry k is the word where condition k starts. Four entries make 0 to 3 the valid keys and 4
	// the first that does not exist, a number many cases below depend on.
	s.trigger_data_indices = {0, 1, 2, 8};
	c.stored_trigger.function[dcon::stored_trigger_id(1)] = dcon::trigger_key(1);
	// Condition 2 tests scripted condition 1 at word 7. Writing 2 there makes scripted condition 2
	// name itself, which is the cycle the damage table tries.
	c.stored_trigger.function[dcon::stored_trigger_id(2)] = dcon::trigger_key(2);
	s.value_modifier_segments.push_back({0.5f, dcon::trigger_key(1), 0});
	s.value_modifier_segments.push_back({2.0f, dcon::trigger_key(3), 0});
	// The last two numbers are the first segment and the segment count, so this modifier covers
	// both segments above and a count of 3 runs past the list. Rows name it with key 1; key 2 is
	// the first that does not exist.
	s.value_modifiers.push_back({1.0f, 0.0f, 0, 2});
	// Three names let global flags 1 to 3 pass, which makes 4 the first refused number. The values
	// are kept at the same length as the names.
	s.national_definitions.global_flag_variable_names.assign(3, dcon::text_key(1));
	s.national_definitions.global_flag_variables.assign(3, false);
	// Event options are records of three keys: none in the filled rows.
	for(uint32_t i = 0; i < c.national_event_size(); ++i)
		c.national_event.options[dcon::national_event_id::from_index(int32_t(i))] = {};
	// These options hold effect and value modifier keys that the populated rows would otherwise
	// fill with numbers no store has.
	for(uint32_t i = 0; i < c.provincial_event_size(); ++i)
		c.provincial_event.options[dcon::provincial_event_id::from_index(int32_t(i))] = {};
	for(uint32_t i = 0; i < c.free_national_event_size(); ++i)
		c.free_national_event.options[dcon::free_national_event_id::from_index(int32_t(i))] = {};
	for(uint32_t i = 0; i < c.free_provincial_event_size(); ++i)
		c.free_provincial_event.options[dcon::free_provincial_event_id::from_index(int32_t(i))] = {};
	// Word numbers matter here as in the condition store. The 23 at word 2 covers words 2 to 24,
	// so key 1 ends just before key 2 at word 25. Inside it, the size 4 at word 14 covers the size
	// itself, the limit, the value modifier and one member. That modifier word counts from 0,
	// unlike the keys in rows, so 0 passes and 1 is refused.
	s.effect_data = {
		effect::no_effect_sentinel,                           // key 0
		uint16_t(effect::generic_scope | lim), 23, 1, // 1: key 1, limited by condition 1 {
		effect::religion, 1,                                  //  2..: religion 1
		effect::country_event_immediate_this_nation, 1,        //  6: national event 1 now
		effect::integer_scope, 4, 3,              //  8: province 3 {
		effect::set_global_flag, 1,                           //       set global flag 1 }
		uint16_t(effect::random_by_modifier_scope | lim), 4, 0, 0, // 13: value modifier 0 {
		uint16_t(effect::no_payload | effect::great_wars_enabled_yes), //       great wars enabled }
		effect::random_list_scope, 6, 10,         // 18: random list of total 10 {
		10, uint16_t(effect::generic_scope | lim), 2, 0, // 21: 10 = { } } }
		uint16_t(effect::no_payload | effect::great_wars_enabled_yes), // 25: key 2
	};
	// Valid effect keys are 0 to 2. The store has 26 words, so a start of 26 lies just past its
	// end.
	s.effect_data_indices = {0, 1, 25};
	// The assertion returns from this function only; a caller carries on with the world as filled
	// so far.
	ASSERT_TRUE(s.file_roots.add_root("."));
}

// Points the documents folder at a temporary directory that lasts as long as the test object, so
// each test has its own. Tests that only call validate_stores on a state do without this fixture.
struct bytecode_files : ::testing::Test {
	test_support::temp_dir home;
	void SetUp() override { setenv("XDG_DOCUMENTS_DIR", home.path().c_str(), 1); }

	// Writes the world, changed by `damage`, as a scenario file and reads it into a fresh state.
	bool round_trip(std::function<void(sys::state&)> const& damage) {
		// The result tells whether the reader accepted the file. The damage is done before
		// writing, and the writer is expected to succeed even then, so that a false result comes
		// from reading.
		auto game = sys::make_state();
		fill_valid(*game);
		damage(*game);
		std::vector<uint8_t> bytes;
		EXPECT_TRUE(sys::make_scenario_file(*game, 1, 100, bytes));
		// Reading goes into a state that fill_valid has not touched, so nothing of the damaged
		// world can carry over except through the bytes.
		auto other = sys::make_state();
		auto scratch = sys::make_state();
		return sys::read_scenario_file(*other, bytes.data(), bytes.size(), "crafted.bin", *scratch);
	}
};

// The control for all the refusals below: each starts from this same world with one thing changed,
// so a fault in the world itself would let them pass for the wrong reason.
TEST_F(bytecode_files, the_valid_world_is_read) {
	EXPECT_TRUE(round_trip([](sys::state&) { }));
	auto s = sys::make_state();
	fill_valid(*s);
	EXPECT_TRUE(bytecode::validate_stores(*s).valid) << bytecode::validate_stores(*s).report;
}

TEST_F(bytecode_files, condition_reports_name_the_code_with_its_number) {
	auto s = sys::make_state();
	fill_valid(*s);
	// Ids in payloads count from 1, which makes the number of cultures the last valid id and one
	// more the first refused. The report gives the word of the payload, 5, not that of its code,
	// 4.
	s->trigger_data[5] = uint16_t(s->container.culture_size() + 1);
	auto const checked = bytecode::validate_stores(*s);
	EXPECT_FALSE(checked.valid);
	EXPECT_NE(checked.report.find("of code is_primary_culture_nation (30) at word 5"), std::string::npos) << checked.report;

	auto t = sys::make_state();
	fill_valid(*t);
	// Word 10 is the province that the scope takes as its parameter. The report calls it a scope
	// there, with the scope's own name and number, where a plain code is called a code.
	t->trigger_data[10] = uint16_t(t->container.province_size() + 1);
	auto const scope = bytecode::validate_stores(*t);
	EXPECT_NE(scope.report.find("of scope integer_scope (782)"), std::string::npos) << scope.report;
}

// Each rule is tried on the stores in memory, which also gives the report, and again through a
// written file, which shows that the reader applies the same check.
TEST_F(bytecode_files, each_damaged_store_is_refused_with_a_report) {
	struct rule {
		char const* what;
		// Run twice for each rule, on two separate worlds, so it must work from the state it is
		// given and keep nothing between runs.
		std::function<void(sys::state&)> damage;
	};
	// The word numbers are those of the stores in fill_valid. For instance, a size of 4 at word 3
	// ends the scope at word 6, so the code there loses its payload at word 7; a size of 1 at word
	// 9 leaves no room for the province behind it. Most ids are set one above their count, the
	// smallest number that must be refused.
	std::vector<rule> const rules = {
		{"no sentinel", [](sys::state& s) { s.trigger_data[0] = 0x1234; }},
		{"index past the store", [](sys::state& s) { s.trigger_data_indices.push_back(40); }},
		{"negative index", [](sys::state& s) { s.trigger_data_indices[1] = -3; }},
		{"code above 790", [](sys::state& s) { s.trigger_data[1] = 0x07FF; }},
		{"payload past the store", [](sys::state& s) { s.trigger_data.push_back(uint16_t(tc::is_primary_culture_nation | association_eq));
			// The new code is the last word of the store, at 13, and the pushed start makes it
			// condition 4. Its culture would have to be at word 14, past the end.
			s.trigger_data_indices.push_back(int32_t(s.trigger_data.size() - 1)); }},
		{"member past its scope", [](sys::state& s) { s.trigger_data[3] = 4; }},
		{"scope past the store", [](sys::state& s) { s.trigger_data[3] = 200; }},
		{"scope too small for its parameter", [](sys::state& s) { s.trigger_data[9] = 1; }},
		{"culture id beyond the cultures", [](sys::state& s) { s.trigger_data[5] = uint16_t(s.container.culture_size() + 1); }},
		// Ids of every kind a condition payload names are bounded by their kind's rows.
		{"province id beyond the provinces", [](sys::state& s) {
			// Swapping the code at word 4 for another with one payload word keeps all sizes and
			// starts intact, so only the id at word 5 can be at fault. The next three rules do the
			// same.
			s.trigger_data[4] = uint16_t(tc::capital_nation | association_eq);
			s.trigger_data[5] = uint16_t(s.container.province_size() + 1); }},
		{"pop type beyond the pop types", [](sys::state& s) {
			s.trigger_data[4] = uint16_t(tc::has_pop_type_nation | association_eq);
			s.trigger_data[5] = uint16_t(s.container.pop_type_size() + 1); }},
		{"national flag beyond the flags", [](sys::state& s) {
			s.trigger_data[4] = uint16_t(tc::has_country_flag_nation | association_eq);
			s.trigger_data[5] = uint16_t(s.national_definitions.flag_variable_names.size() + 1); }},
		{"national focus beyond the focuses", [](sys::state& s) {
			s.trigger_data[4] = uint16_t(tc::has_national_focus_state | association_eq);
			s.trigger_data[5] = uint16_t(s.container.national_focus_size() + 1); }},
		{"province parameter beyond the provinces", [](sys::state& s) { s.trigger_data[10] = uint16_t(s.container.province_size() + 1); }},
		{"canal 0", [](sys::state& s) { s.trigger_data[12] = 0; }},
		{"canal beyond the canals", [](sys::state& s) { s.trigger_data[12] = 2; }},
		{"scripted condition beyond the count", [](sys::state& s) { s.trigger_data[7] = uint16_t(s.container.stored_trigger_size() + 1); }},
		{"scripted conditions in a cycle", [](sys::state& s) { s.trigger_data[7] = 2; }},
		{"scripted condition naming no condition", [](sys::state& s) {
			// Scripted conditions are held to the same bound as other rows: the world stores
			// conditions 0 to 3.
			s.container.stored_trigger.function[dcon::stored_trigger_id(1)] = dcon::trigger_key(9); }},
		{"segments beyond the segment list", [](sys::state& s) { s.value_modifiers[0].segments_count = 3; }},
		{"segment naming no condition", [](sys::state& s) { s.value_modifier_segments[1].condition = dcon::trigger_key(4); }},
		{"a party naming no condition", [](sys::state& s) {
			s.container.political_party.trigger[dcon::political_party_id(1)] = dcon::trigger_key(50); }},
		{"a row naming no value modifier", [](sys::state& s) {
			// The world has a single value modifier, which rows name as 1.
			s.container.rebel_type.spawn_chance[dcon::rebel_type_id(1)] = dcon::value_modifier_key(2); }},
		{"effect index past the store", [](sys::state& s) { s.effect_data_indices.push_back(26); }},
		{"effect code above 511", [](sys::state& s) { s.effect_data[1] = 600; }},
		{"effect store without its sentinel", [](sys::state& s) { s.effect_data[0] = 0; }},
		{"effect code above 511 inside a scope", [](sys::state& s) { s.effect_data[6] = 0x0FFF; }},
		{"effect payload past its scope", [](sys::state& s) { s.effect_data[9] = 3; }},
		{"effect scope past the store", [](sys::state& s) { s.effect_data[2] = 200; }},
		{"effect scope too small for its header", [](sys::state& s) { s.effect_data[14] = 2; }},
		{"effect key at its store's last word, a scope", [](sys::state& s) {
			// The scope code becomes word 26, the last of the store, and effect 3 starts on it, so
			// there is no size word left to read.
			s.effect_data.push_back(effect::generic_scope);
			s.effect_data_indices.push_back(int32_t(s.effect_data.size() - 1)); }},
		{"limit naming no condition", [](sys::state& s) { s.effect_data[3] = uint16_t(s.trigger_data_indices.size()); }},
		{"religion id beyond the religions", [](sys::state& s) { s.effect_data[5] = uint16_t(s.container.religion_size() + 1); }},
		{"national event beyond the events", [](sys::state& s) { s.effect_data[7] = uint16_t(s.container.national_event_size() + 1); }},
		{"province parameter beyond the provinces", [](sys::state& s) { s.effect_data[10] = uint16_t(s.container.province_size() + 1); }},
		{"global flag beyond the flags", [](sys::state& s) { s.effect_data[12] = 4; }},
		{"value modifier parameter beyond the value modifiers", [](sys::state& s) { s.effect_data[16] = 1; }},
		{"random list with a total chance of 0", [](sys::state& s) { s.effect_data[20] = 0; }},
		{"random list member past its list", [](sys::state& s) { s.effect_data[19] = 4; }},
		{"an event option naming no effect", [](sys::state& s) {
			// Options are reached inside their event's record, at any place in it: this key sits
			// in the fourth option, the next rule's in the first.
			s.container.national_event.options[dcon::national_event_id(2)][3].effect = dcon::effect_key(3); }},
		{"an event option naming no value modifier", [](sys::state& s) {
			s.container.free_provincial_event.options[dcon::free_provincial_event_id(1)][0].ai_chance = dcon::value_modifier_key(2); }},
		{"a crime naming no condition", [](sys::state& s) {
			// From here on the keys lie outside the container's rows: in crimes, triggered
			// modifiers, on-action lists, pop movement chances and interface buttons.
			s.culture_definitions.crimes.push_back({dcon::text_key(1), dcon::modifier_id(1), dcon::trigger_key(4), true}); }},
		{"a triggered modifier naming no condition", [](sys::state& s) {
			s.national_definitions.triggered_modifiers.push_back({dcon::modifier_id(1), dcon::trigger_key(9)}); }},
		{"an on-action entry naming no condition", [](sys::state& s) {
			s.national_definitions.on_battle_lost.push_back({100, dcon::provincial_event_id(1), dcon::trigger_key(4), 0}); }},
		{"a pop movement chance naming no value modifier", [](sys::state& s) {
			s.culture_definitions.emigration_chance = dcon::value_modifier_key(2); }},
		{"a button naming no condition", [](sys::state& s) {
			auto b = ui::make_element_definition(ui::element_kind::button);
			// A button keeps its keys as plain numbers. 4 is the first condition that does not
			// exist, and 3 in the next rule the first effect.
			b.data.button.allow = 4;
			s.ui_definitions.gui.push_back(b); }},
		{"a button naming no effect", [](sys::state& s) {
			auto b = ui::make_element_definition(ui::element_kind::button);
			b.data.button.effect = 3;
			s.ui_definitions.gui.push_back(b); }},
	};
	for(auto const& r : rules) {
		// A fresh world for each rule keeps one rule's damage out of the next.
		auto s = sys::make_state();
		fill_valid(*s);
		r.damage(*s);
		auto const checked = bytecode::validate_stores(*s);
		EXPECT_FALSE(checked.valid) << r.what;
		EXPECT_FALSE(checked.report.empty()) << r.what;
		EXPECT_FALSE(round_trip(r.damage)) << r.what;
	}
}

// Keys held by the container's rows: 0 or below their store's count pass, anything from the count
// up is refused, and the report names the first key out of range in row order, wherever the keys
// of a column lie.
TEST(bytecode_keys, a_key_column_is_refused_exactly_at_its_first_key_out_of_range) {
	struct damage {
		char const* what;
		// Rows count from 0 here, and -1 stands for the last row, whose number depends on how the
		// world was populated.
		std::vector<std::pair<int32_t, uint16_t>> keys; // (row, condition key) of political parties
		// Compared as a whole, unlike the partial matches in the other tests, so a second finding
		// in the report would fail the case.
		char const* report; // empty: accepted
	};
	// The filled world stores four conditions (keys 0 to 3).
	std::vector<damage> const table = {
		{"the largest key in the last row", {{-1, 3}}, ""},
		{"the count in the last row", {{-1, 4}}, "political_party.trigger names condition 4, which does not exist"},
		{"the count in the first row", {{0, 4}}, "political_party.trigger names condition 4, which does not exist"},
		{"the widest key", {{2, 0xFFFF}}, "political_party.trigger names condition 65535, which does not exist"},
		{"two keys out of range", {{1, 9}, {3, 200}}, "political_party.trigger names condition 9, which does not exist"},
		{"a larger key after the first", {{1, 5}, {2, 60000}}, "political_party.trigger names condition 5, which does not exist"},
		{"no key in any row", {}, ""},
	};
	// With keys 9 in row 1 and 200 in row 3 the report must name 9, and with 5 in row 1 and 60000
	// in row 2 it must name 5: the lowest row wins, not the largest key.
	for(auto const& d : table) {
		auto s = sys::make_state();
		fill_valid(*s);
		auto& c = s->container;
		int32_t const rows = int32_t(c.political_party_size());
		// The table names rows up to 3, so the populated world must have at least four parties.
		ASSERT_GE(rows, 4);
		for(auto const& [row, key] : d.keys)
			c.political_party.trigger[dcon::political_party_id::from_index(row < 0 ? rows - 1 : row)] = dcon::trigger_key(key);
		auto const checked = bytecode::validate_stores(*s);
		// A case is valid exactly when it expects no report.
		EXPECT_EQ(checked.valid, *d.report == 0) << d.what;
		EXPECT_EQ(checked.report, d.report) << d.what;
	}
}

// Holders that compile their conditions with fixed slot kinds refuse a code that reads its main slot
// as another kind (through scopes that change it) or its this or from slot as another kind than the
// holder puts there (scopes leave those two as they are; an empty from fits no code that reads one).
// Events, whose kinds the file does not keep, and buttons without a script bit are not judged.
TEST_F(bytecode_files, a_code_reading_a_slot_as_another_kind_than_its_holder_fixes_is_refused) {
	// Appends a condition and gives its key.
	auto const add = [](sys::state& s, std::vector<uint16_t> const& words) {
		// The start has to be taken before the words are appended. In the filled world the first
		// condition added starts at word 13 and gets key 4.
		s.trigger_data_indices.push_back(int32_t(s.trigger_data.size()));
		s.trigger_data.insert(s.trigger_data.end(), words.begin(), words.end());
		return dcon::trigger_key(uint16_t(s.trigger_data_indices.size() - 1));
	};
	// A value modifier of one segment on the condition.
	auto const modifier = [](sys::state& s, dcon::trigger_key key) {
		// The segment goes in first, so that its place, the size less one, can be given as the
		// modifier's first segment. The key is the size after the push because rows count
		// modifiers from 1; the first one added here gets key 2.
		s.value_modifier_segments.push_back({2.0f, key, 0});
		s.value_modifiers.push_back({1.0f, 0.0f, uint16_t(s.value_modifier_segments.size() - 1), 1});
		return dcon::value_modifier_key(uint16_t(s.value_modifiers.size()));
	};
	// The script bits fix the kinds of a button's slots. With 0 the kinds are unknown, and
	// conditions are then accepted whatever they read.
	auto const button = [](sys::state& s, uint16_t script_bits, dcon::trigger_key allow) {
		auto b = ui::make_element_definition(ui::element_kind::button);
		b.data.button.button_flags = script_bits;
		b.data.button.allow = allow.value;
		s.ui_definitions.gui.push_back(b);
	};
	auto const word = [](uint16_t code) { return uint16_t(code | association_eq | np); }; // a code without payload
	uint16_t const port = word(tc::port_province);                            // main province
	// Left without the no-payload bit because two words of a float follow it. An owner scope
	// around it therefore has size 4: the size word, the code and the float.
	uint16_t const prestige = uint16_t(tc::prestige_nation | association_eq); // main nation, with a float
	// The conditions the cases place, at the words the reports name.
	struct bodies {
		// The numbers are the words where each condition starts, while reports also give its key.
		// Keys run from 4 in the order of the add calls, with 6 taken by the nation code that has
		// no member here.
		dcon::trigger_key province;      // 13: port
		dcon::trigger_key owner;         // 14: owner { prestige } (main province, then nation)
		dcon::trigger_key pops;          // 22: a nation's pops { port }
		dcon::trigger_key this_state;    // 25: prestige against this, a state (main nation)
		dcon::trigger_key this_nation;   // 26: prestige against this, a nation (main nation)
		dcon::trigger_key from_nation;   // 27: prestige against from, a nation (main nation)
		dcon::trigger_key pops_this_pop; // 28: a nation's pops { culture of this, a pop } (main pop at 30)
		dcon::trigger_key owner_this_nation; // 31: owner { prestige against this, a nation } (at 33)
		dcon::trigger_key pop_from_rebel;    // 34: a pop's culture against the rebels in from
		dcon::trigger_key pop_this_nation;   // 35: a pop's culture against this, a nation
	};
	struct kind_case {
		char const* what;
		std::function<void(sys::state&, bodies const&)> place;
		// Part of the expected report. The longer texts fix the holder, key, code, word and slot,
		// the shorter ones just enough to tell which rule spoke.
		char const* says; // empty: accepted
	};
	dcon::decision_id const d(1);
	dcon::rebel_type_id const rebels(1);
	// Cases often come in pairs that place the same condition in two holders, one refusing and one
	// accepting it, so that the difference can only come from the kinds the holder fixes.
	kind_case const cases[] = {
		// The main slot.
		{"a province code in a decision", [&](sys::state& s, bodies const& b) { s.container.decision.potential[d] = b.province; },
			"decision potential 1: condition 4: code port_province (3) at word 13 reads its main slot as a province, which "
			"holds a nation there"},
		{"a province code in a focus limit", [&](sys::state& s, bodies const& b) {
			s.container.national_focus.limit[dcon::national_focus_id(1)] = b.province; }, ""},
		{"owner of a province in a focus limit", [&](sys::state& s, bodies const& b) {
			// The owner scope reads a province and hands its members a nation, so the prestige
			// inside fits. In the decision below, the scope code itself is refused, since the main
			// slot already holds a nation.
			s.container.national_focus.limit[dcon::national_focus_id(1)] = b.owner; }, ""},
		{"owner of a province in a decision", [&](sys::state& s, bodies const& b) { s.container.decision.allow[d] = b.owner; },
			"code owner_scope_province (758) at word 14"},
		{"a province code among a nation's pops", [&](sys::state& s, bodies const& b) {
			// The pop scope turns the nation into its pops, so the port code at word 24 finds a
			// pop where it reads a province.
			s.container.cb_type.can_use[dcon::cb_type_id(1)] = b.pops; }, "code port_province (3) at word 24 reads"},
		{"a province code in a cb's allowed states", [&](sys::state& s, bodies const& b) {
			s.container.cb_type.allowed_states[dcon::cb_type_id(1)] = b.province; }, "cb type allowed_states 1"},
		{"a province code in a triggered modifier", [&](sys::state& s, bodies const& b) {
			s.national_definitions.triggered_modifiers.push_back({dcon::modifier_id(1), b.province}); }, "triggered modifier 1"},
		{"a nation code in a crime", [&](sys::state& s, bodies const& b) {
			// The owner's key plus one is condition 6, the lone nation code at word 19. Another
			// add call between the two in craft would make this case place the wrong condition.
			s.culture_definitions.crimes.push_back({dcon::text_key(1), dcon::modifier_id(1), dcon::trigger_key(b.owner.value + 1), true}); },
			"crime 1"},
		{"a province segment in a pop's value modifier", [&](sys::state& s, bodies const&) {
			// Value modifier 1 comes from fill_valid, and its first segment tests condition 1, a
			// port. A value modifier takes its slot kinds from the row that uses it, so the same
			// one passes in the next case, where the main slot is a province.
			s.container.rebel_type.spawn_chance[rebels] = dcon::value_modifier_key(1); }, "rebel type spawn_chance 1: condition 1"},
		{"the same value modifier for a province", [&](sys::state& s, bodies const&) {
			s.container.rebel_type.movement_evaluation[rebels] = dcon::value_modifier_key(1); }, ""},
		{"a province code in an event", [&](sys::state& s, bodies const& b) {
			s.container.free_national_event.trigger[dcon::free_national_event_id(1)] = b.province; }, ""},
		{"a nation code in a pop type's migration target, over provinces", [&](sys::state& s, bodies const& b) {
			s.container.pop_type.migration_target[dcon::pop_type_id(2)] = modifier(s, b.this_nation); },
			"pop type migration_target 2: condition 9: code prestige_this_nation (147) at word 26 reads its main slot"},
		// The this slot.
		{"this read as a state in a decision", [&](sys::state& s, bodies const& b) { s.container.decision.allow[d] = b.this_state; },
			"decision allow 1: condition 8: code prestige_this_state (148) at word 25 reads its this slot as a state, which "
			"holds a nation there"},
		{"this read as a nation in a decision", [&](sys::state& s, bodies const& b) { s.container.decision.allow[d] = b.this_nation; },
			""},
		{"this read as a pop among a nation's pops in a decision", [&](sys::state& s, bodies const& b) {
			// The scope changes the main slot to a pop but leaves this as the decision's nation,
			// so the code fits its main slot and fails on this alone.
			s.container.decision.potential[d] = b.pops_this_pop; },
			"decision potential 1: condition 11: code culture_pop_this_pop (43) at word 30 reads its this slot as a pop, which "
			"holds a nation there"},
		{"the same in a pop type's country migration target, whose this is a pop", [&](sys::state& s, bodies const& b) {
			s.container.pop_type.country_migration_target[dcon::pop_type_id(1)] = modifier(s, b.pops_this_pop); }, ""},
		{"this read as a nation under owner in a focus limit", [&](sys::state& s, bodies const& b) {
			s.container.national_focus.limit[dcon::national_focus_id(1)] = b.owner_this_nation; }, ""},
		{"the same in a province button, whose this is the province", [&](sys::state& s, bodies const& b) {
			button(s, ui::button_is_province_script, b.owner_this_nation); },
			"interface element 1: condition 12: code prestige_this_nation (147) at word 33 reads its this slot as a nation, "
			"which holds a province there"},
		{"the same in a button without a script bit", [&](sys::state& s, bodies const& b) { button(s, 0, b.owner_this_nation); }, ""},
		{"this read as a nation in a pop type's ideology weight", [&](sys::state& s, bodies const& b) {
			// An assertion in a case leaves only this function, so the key would not be placed and
			// the missing report would fail the case as well.
			ASSERT_GE(s.container.pop_type.ideology.key_count(), 2u);
			s.container.pop_type.ideology.get(dcon::pop_type_id(3), dcon::ideology_id(2)) = modifier(s, b.pop_this_nation); },
			"pop type ideology weight 3, entry 2: condition 14: code culture_pop_this_nation (41) at word 35 reads its this slot "
			"as a nation, which holds a pop there"},
		{"the same in a rebel type's spawn chance, whose this is a nation", [&](sys::state& s, bodies const& b) {
			// The code compares a pop's culture with this as a nation, so it fits here and fails
			// in the ideology weight above, where this is a pop.
			s.container.rebel_type.spawn_chance[rebels] = modifier(s, b.pop_this_nation); }, ""},
		{"this read as a state in an ideology's reform weight", [&](sys::state& s, bodies const& b) {
			s.container.ideology.add_social_reform[dcon::ideology_id(4)] = modifier(s, b.this_state); },
			"ideology add_social_reform 4: condition 8"},
		{"this read as a state in an issue option's vote modifier", [&](sys::state& s, bodies const& b) {
			ASSERT_GE(s.container.issue_option.support_modifiers.key_count(), 1u);
			s.container.issue_option.support_modifiers.get(dcon::issue_option_id(2), dcon::unspecified_key(1)) =
				modifier(s, b.this_state); },
			"issue option vote modifier 2, entry 1: condition 8"},
		{"this read as a state in a technology's ai chance", [&](sys::state& s, bodies const& b) {
			s.container.technology.ai_chance[dcon::technology_id(1)] = modifier(s, b.this_state); }, "technology ai_chance 1"},
		// The from slot.
		{"from read as a nation in a decision, whose from is empty", [&](sys::state& s, bodies const& b) {
			// An empty from slot is refused as firmly as one of the wrong kind, and the report
			// says "is empty there" instead of naming a kind.
			s.container.decision.potential[d] = b.from_nation; },
			"decision potential 1: condition 10: code prestige_from_nation (146) at word 27 reads its from slot as a nation, "
			"which is empty there"},
		{"from read as a nation in a cb's can_use", [&](sys::state& s, bodies const& b) {
			s.container.cb_type.can_use[dcon::cb_type_id(1)] = b.from_nation; }, ""},
		{"from read as a nation in a nation button", [&](sys::state& s, bodies const& b) {
			button(s, ui::button_is_nation_script, b.from_nation); }, ""},
		{"from read as a rebel in a rebel type's spawn chance", [&](sys::state& s, bodies const& b) {
			s.container.rebel_type.spawn_chance[rebels] = modifier(s, b.pop_from_rebel); }, ""},
		{"from read as a rebel in a pop movement chance", [&](sys::state& s, bodies const& b) {
			// This chance has no row, so the report names it by its number among the pop movement
			// chances.
			s.culture_definitions.emigration_chance = modifier(s, b.pop_from_rebel); },
			"pop movement chance 5: condition 13: code culture_reb_pop (36) at word 34 reads its from slot as a rebel, which is "
			"empty there"},
		{"from read as a nation in an event", [&](sys::state& s, bodies const& b) {
			s.container.free_national_event.trigger[dcon::free_national_event_id(1)] = b.from_nation; }, ""},
	};
	for(auto const& k : cases) {
		// Appends all the conditions in a fixed order, whichever one the case places, so that keys
		// and word numbers are the same in every case. The accepted cases also show that a
		// condition no holder names is not judged by kind.
		auto const craft = [&](sys::state& s) {
			bodies b;
			b.province = add(s, {port});
			b.owner = add(s, {trigger::scope_code::owner_scope_province, 4, prestige, 0, 0});
			add(s, {prestige, 0, 0}); // a nation code alone, the key after the owner's
			b.pops = add(s, {trigger::scope_code::x_pop_scope_nation, 2, port});
			b.this_state = add(s, {word(tc::prestige_this_state)});
			b.this_nation = add(s, {word(tc::prestige_this_nation)});
			b.from_nation = add(s, {word(tc::prestige_from_nation)});
			b.pops_this_pop = add(s, {trigger::scope_code::x_pop_scope_nation, 2, word(tc::culture_pop_this_pop)});
			b.owner_this_nation = add(s, {trigger::scope_code::owner_scope_province, 2, word(tc::prestige_this_nation)});
			b.pop_from_rebel = add(s, {word(tc::culture_reb_pop)});
			b.pop_this_nation = add(s, {word(tc::culture_pop_this_nation)});
			k.place(s, b);
		};
		auto s = sys::make_state();
		fill_valid(*s);
		craft(*s);
		auto const checked = bytecode::validate_stores(*s);
		// The stores in memory and the written file must agree in both directions: what validation
		// accepts must also be read back, and what it refuses must not.
		if(*k.says == 0) {
			EXPECT_TRUE(checked.valid) << k.what << ": " << checked.report;
			EXPECT_TRUE(round_trip(craft)) << k.what;
		} else {
			EXPECT_FALSE(checked.valid) << k.what;
			EXPECT_NE(checked.report.find(k.says), std::string::npos) << k.what << ": " << checked.report;
			EXPECT_FALSE(round_trip(craft)) << k.what;
		}
	}
}

// The effects of holders that fix their slot kinds are judged the same way: every code's main kind
// against the kind its scopes hand it (a slot change, the this or from object as main, a bounce that
// makes the main object this or from), and its this and from kinds against the holder's. Events are
// not judged.
TEST_F(bytecode_files, an_effect_code_reading_a_slot_as_another_kind_than_its_holder_fixes_is_refused) {
	constexpr uint16_t none = effect::no_payload;
	// Works like its counterpart for conditions, on the effect store: in the filled world the
	// first effect added starts at word 26 and gets key 3.
	auto const add = [](sys::state& s, std::vector<uint16_t> const& words) {
		s.effect_data_indices.push_back(int32_t(s.effect_data.size()));
		s.effect_data.insert(s.effect_data.end(), words.begin(), words.end());
		return dcon::effect_key(uint16_t(s.effect_data_indices.size() - 1));
	};
	auto const button = [](sys::state& s, uint16_t script_bits, dcon::effect_key effect) {
		auto b = ui::make_element_definition(ui::element_kind::button);
		b.data.button.button_flags = script_bits;
		b.data.button.effect = effect.value;
		s.ui_definitions.gui.push_back(b);
	};
	// The effects the cases place, at the words the reports name.
	struct bodies {
		// Keys run from 3 in the order of the members, and the numbers are the words where each
		// effect starts.
		dcon::effect_key province;     // 26: trade goods (main province)
		dcon::effect_key capital;      // 28: capital { trade goods } (main nation, then province)
		dcon::effect_key owned;        // 32: owned provinces { prestige } (prestige at 34 reads a nation)
		dcon::effect_key this_province; // 37: military access to this, a province (main nation)
		dcon::effect_key from_nation;  // 38: military access to from, a nation (main nation)
		dcon::effect_key bounce;       // 39: from_bounce { military access to from, a nation }
		dcon::effect_key rebels;       // 42: a core for the rebels in from (main province)
		dcon::effect_key this_nation_scope;   // 43: this { trade goods at 45 } (main nation)
		dcon::effect_key this_province_scope; // 47: this { trade goods } (main province)
		dcon::effect_key list;         // 51: random list { 10 = trade goods at 55 }
	};
	struct kind_case {
		char const* what;
		std::function<void(sys::state&, bodies const&)> place;
		char const* says; // empty: accepted
	};
	dcon::decision_id const d(1);
	dcon::cb_type_id const cb(1);
	dcon::rebel_type_id const rebels(1);
	// Effects are judged member by member through their scopes, so a report can name a word well
	// inside the effect, such as 34 for the prestige in the effect that starts at 32.
	kind_case const cases[] = {
		// The main slot, through scopes.
		{"a province code in a decision", [&](sys::state& s, bodies const& b) { s.container.decision.effect[d] = b.province; },
			"decision effect 1: effect 3: code trade_goods (22) at word 26 reads its main slot as a province, which holds a "
			"nation there"},
		{"the same under the capital", [&](sys::state& s, bodies const& b) { s.container.decision.effect[d] = b.capital; }, ""},
		{"a nation code among owned provinces", [&](sys::state& s, bodies const& b) { s.container.decision.effect[d] = b.owned; },
			"decision effect 1: effect 5: code prestige (42) at word 34 reads its main slot as a nation, which holds a province "
			"there"},
		{"the same in a cb's peace effect", [&](sys::state& s, bodies const& b) { s.container.cb_type.on_po_accepted[cb] = b.owned; },
			"cb type on_po_accepted 1: effect 5"},
		{"a province code in an issue option", [&](sys::state& s, bodies const& b) {
			s.container.issue_option.on_execute_effect[dcon::issue_option_id(2)] = b.province; },
			"issue option on_execute effect 2: effect 3"},
		{"a province code in a reform option", [&](sys::state& s, bodies const& b) {
			s.container.reform_option.on_execute_effect[dcon::reform_option_id(1)] = b.province; },
			"reform option on_execute effect 1: effect 3"},
		{"a province code in a rebel type's siege effect", [&](sys::state& s, bodies const& b) {
			// The main slot of a siege effect is a province, so the code that the decision refuses
			// fits here.
			s.container.rebel_type.siege_won_effect[rebels] = b.province; }, ""},
		{"a province code in an event", [&](sys::state& s, bodies const& b) {
			s.container.national_event.immediate_effect[dcon::national_event_id(1)] = b.province; }, ""},
		{"a random list's member", [&](sys::state& s, bodies const& b) { s.container.decision.effect[d] = b.list; },
			"code trade_goods (22) at word 55 reads its main slot as a province"},
		// The this slot, and scopes whose members take the this object as main.
		{"this read as a province in a decision", [&](sys::state& s, bodies const& b) {
			s.container.decision.effect[d] = b.this_province; },
			"decision effect 1: effect 6: code military_access_this_province (51) at word 37 reads its this slot as a province, "
			"which holds a nation there"},
		{"a province code under this in a decision", [&](sys::state& s, bodies const& b) {
			// In a decision this is the nation, and the scope makes it the main object of its
			// members, so the scope code passes and the trade goods inside it are refused.
			s.container.decision.effect[d] = b.this_nation_scope; },
			"code trade_goods (22) at word 45 reads its main slot as a province, which holds a nation there"},
		{"the same in a province button, whose this is the province", [&](sys::state& s, bodies const& b) {
			button(s, ui::button_is_province_script, b.this_province_scope); }, ""},
		{"the nation's this scope in a province button", [&](sys::state& s, bodies const& b) {
			// Here the scope code fails before its member does: it reads the main slot as a
			// nation, while the button holds a province, so the report names word 43 and not 45.
			button(s, ui::button_is_province_script, b.this_nation_scope); },
			"interface element 1: effect 10: code this_scope_nation (476) at word 43 reads its main slot as a nation, which holds "
			"a province there"},
		{"the same in a button without a script bit", [&](sys::state& s, bodies const& b) { button(s, 0, b.this_nation_scope); }, ""},
		// The from slot.
		{"from read as a nation in a decision, whose from is empty", [&](sys::state& s, bodies const& b) {
			s.container.decision.effect[d] = b.from_nation; },
			"decision effect 1: effect 7: code military_access_from_nation (52) at word 38 reads its from slot as a nation, which "
			"is empty there"},
		{"the same in a cb's effect", [&](sys::state& s, bodies const& b) { s.container.cb_type.on_add[cb] = b.from_nation; }, ""},
		{"the same behind a bounce that makes the nation from", [&](sys::state& s, bodies const& b) {
			// The bounce puts the decision's main nation into the empty from slot for its members,
			// so the code refused in the first case of this group now finds a nation there.
			s.container.decision.effect[d] = b.bounce; }, ""},
		{"the rebels in a rebel type's siege effect", [&](sys::state& s, bodies const& b) {
			s.container.rebel_type.siege_won_effect[rebels] = b.rebels; }, ""},
		{"the same in its demands effect, whose main is a nation", [&](sys::state& s, bodies const& b) {
			// The from slot does hold the rebels here, so the refusal rests on the main slot
			// alone, which the code reads as a province.
			s.container.rebel_type.demands_enforced_effect[rebels] = b.rebels; },
			"rebel type demands_enforced_effect 1: effect 9: code add_core_reb (10) at word 42 reads its main slot as a "
			"province, which holds a nation there"},
	};
	for(auto const& k : cases) {
		auto const craft = [&](sys::state& s) {
			// The words named in the reports count on the first added effect starting at 26. If
			// fill_valid changes length, this fails first and points to the cause.
			ASSERT_EQ(s.effect_data.size(), 26u);
			bodies b;
			b.province = add(s, {effect::trade_goods, 1});
			b.capital = add(s, {effect::capital_scope, 3, effect::trade_goods, 1});
			b.owned = add(s, {effect::x_owned_scope_nation, 4, effect::prestige, 0, 0});
			b.this_province = add(s, {uint16_t(effect::military_access_this_province | none)});
			b.from_nation = add(s, {uint16_t(effect::military_access_from_nation | none)});
			b.bounce = add(s, {effect::from_bounce_scope, 2, uint16_t(effect::military_access_from_nation | none)});
			b.rebels = add(s, {uint16_t(effect::add_core_reb | none)});
			b.this_nation_scope = add(s, {effect::this_scope_nation, 3, effect::trade_goods, 1});
			b.this_province_scope = add(s, {effect::this_scope_province, 3, effect::trade_goods, 1});
			// The size 5 covers words 52 to 56: itself, the total chance of 10, one weight of 10,
			// and the member's code and payload.
			b.list = add(s, {effect::random_list_scope, 5, 10, 10, effect::trade_goods, 1});
			k.place(s, b);
		};
		auto s = sys::make_state();
		fill_valid(*s);
		craft(*s);
		auto const checked = bytecode::validate_stores(*s);
		// As with conditions, a case counts only if the check in memory and the reading of the
		// written file give the same answer.
		if(*k.says == 0) {
			EXPECT_TRUE(checked.valid) << k.what << ": " << checked.report;
			EXPECT_TRUE(round_trip(craft)) << k.what;
		} else {
			EXPECT_FALSE(checked.valid) << k.what;
			EXPECT_NE(checked.report.find(k.says), std::string::npos) << k.what << ": " << checked.report;
			EXPECT_FALSE(round_trip(craft)) << k.what;
		}
	}
}

// An effect report names the code with its number, so a finding reads without the code table.
TEST(bytecode_reports, effect_reports_name_the_code) {
	// Pairs one damaged word with the text the report must contain. The files are not needed here,
	// since only the wording is tested.
	struct named_case {
		std::function<void(sys::state&)> damage;
		char const* says;
	};
	// The reports differ by what went wrong: an id out of range gives the word it stands at, a
	// scope too small gives its size, a payload cut off gives the code it belongs to, and a number
	// above 511 is given bare, as it has no name.
	named_case const cases[] = {
		{[](sys::state& s) { s.effect_data[5] = uint16_t(s.container.religion_size() + 1); }, "of code religion (33) at word 5"},
		{[](sys::state& s) { s.effect_data[7] = uint16_t(s.container.national_event_size() + 1); },
			"of code country_event_immediate_this_nation (238) at word 7"},
		{[](sys::state& s) { s.effect_data[10] = uint16_t(s.container.province_size() + 1); },
			"of code integer_scope (497) at word 10"},
		{[](sys::state& s) { s.effect_data[16] = 1; }, "value modifier 1 of code random_by_modifier_scope (511) at word 16"},
		{[](sys::state& s) { s.effect_data[14] = 2; }, "scope random_by_modifier_scope (511) has size 2"},
		{[](sys::state& s) { s.effect_data[9] = 3; }, "the payload of code set_global_flag (131) runs past"},
		{[](sys::state& s) { s.effect_data[1] = 600; }, "code 600 is not an effect code"},
	};
	for(auto const& c : cases) {
		auto s = sys::make_state();
		fill_valid(*s);
		c.damage(*s);
		auto const checked = bytecode::validate_stores(*s);
		EXPECT_FALSE(checked.valid) << c.says;
		// A part of the text is enough, so the words around the code's name and number may change
		// without breaking this test.
		EXPECT_NE(checked.report.find(c.says), std::string::npos) << checked.report;
	}
}

} // namespace

} // namespace bytecode_validation_integration_test
