// Tests of the game state: construction defaults, text-key lookup, unit names, rings and seeded draws.
#include "core/rng.hpp"
#include "core/make_state.hpp"
#include "core/map_state.hpp"
#include <chrono>
#include "core/state.hpp"
#include "core/settings/user_settings.hpp"
#include "core/interface/interface_members.hpp"
#include "core/network/network_state.hpp"

#include <gtest/gtest.h>

#include <cctype>

#include <algorithm>

#include <cstring>
#include <functional>
#include <string>

namespace core_state_test {

namespace {

// Checks a newly built game state, the containers inside it and the random draws that read it. One
// state is built for the whole suite and shared through a static pointer, so the fixture's tests
// may only read it; a test that writes makes its own with make_state, as the key, unit name, ring
// and draw tests do. The first tests compare members with their expected defaults. A separate
// template builds records over two differently filled buffers to find bytes that construction
// leaves unwritten. The remaining tests drive the containers through additions, lookups, removal
// and refusal when full.
class state_test : public ::testing::Test {
protected:
	static void SetUpTestSuite() {
		// release() gives up the smart pointer's ownership, so the state lives until
		// TearDownTestSuite deletes it.
		fresh = sys::make_state().release();
	}
	static void TearDownTestSuite() {
		delete fresh;
		fresh = nullptr;
	}
	static sys::state* fresh;
};
sys::state* state_test::fresh = nullptr;

TEST_F(state_test, heap_states_are_aligned_and_independent) {
	auto other = sys::make_state();
	EXPECT_EQ(reinterpret_cast<uintptr_t>(other.get()) % 64, 0u);
	EXPECT_EQ(reinterpret_cast<uintptr_t>(fresh) % 64, 0u);
	// One plain member and one nested in defines are changed here; both must keep their defaults
	// in the shared state, which shows that the two states have no storage in common for them.
	other->game_seed = 77;
	other->defines.bramo_speed_1 = 1.0f;
	EXPECT_EQ(fresh->game_seed, 0u);
	EXPECT_EQ(fresh->defines.bramo_speed_1, 2000.0f);
}

TEST_F(state_test, constructor_defaults) {
	using getter = std::function<double(sys::state const&)>;
	// Members of many types go through one table: each getter reads its member as a double, and
	// the name is printed when a row fails.
	struct {
		char const* member;
		getter get;
		// Widening a float to double is exact, so a float member equals only the same float
		// widened. 0.8f widens to about 0.800000012, not 0.8, which is why such rows expect
		// double(0.8f); values such as 0.5 or 125 are the same in both types.
		double expected;
	} const cases[] = {
		{"defines.years_of_nationalism", [](auto& s) { return s.defines.years_of_nationalism; }, 20.0},
		{"defines.bramo_speed_4", [](auto& s) { return s.defines.bramo_speed_4; }, 125.0},
		{"economy craftsmen_fraction", [](auto& s) { return s.economy_definitions.craftsmen_fraction; }, double(0.8f)},
		{"flashpoint_amount", [](auto& s) { return s.national_definitions.flashpoint_amount; }, double(0.15f)},
		{"province graphical culture map load", [](auto& s) { return s.province_definitions.graphical_culture_by_name.max_load_factor(); }, double(0.8f)},
		{"start_date", [](auto& s) { return double(s.start_date); }, 0.0},
		{"end_date", [](auto& s) { return double(s.end_date); }, 0.0},
		{"trigger_data size", [](auto& s) { return double(s.trigger_data.size()); }, 0.0},
		{"effect_data size", [](auto& s) { return double(s.effect_data.size()); }, 0.0},
		{"key_buffer size", [](auto& s) { return double(s.key_buffer.size()); }, 1.0},
		{"key_buffer[0]", [](auto& s) { return double(s.key_buffer[0]); }, 0.0},
		{"key_lookup size", [](auto& s) { return double(s.key_lookup.size()); }, 0.0},
		{"province_ownership_changed", [](auto& s) { return double(s.province_ownership_changed); }, 1.0},
		{"province_statistics_dirty", [](auto& s) { return double(s.province_statistics_dirty); }, 0.0},
		{"relation_counts_dirty", [](auto& s) { return double(s.relation_counts_dirty); }, 0.0},
		{"crisis last end date", [](auto& s) { return double(s.crisis_state.last_crisis_end_date.value); }, 1.0},
		{"crisis temperature", [](auto& s) { return double(s.crisis_state.temperature); }, 0.0},
		{"crisis type", [](auto& s) { return double(s.crisis_state.type); }, 0.0},
		{"network_mode", [](auto& s) { return double(int32_t(s.network_mode)); }, 0.0},
		{"local_player_nation", [](auto& s) { return double(s.local_player_nation.value); }, 0.0},
		{"current_date", [](auto& s) { return double(s.current_date.value); }, 1.0},
		{"ui_date", [](auto& s) { return double(s.ui_date.value); }, 1.0},
		{"game_seed", [](auto& s) { return double(s.game_seed); }, 0.0},
		{"economy_factor", [](auto& s) { return double(s.economy_factor); }, 1.0},
		{"state_selection_pending", [](auto& s) { return double(s.state_selection_pending); }, 0.0},
		{"map_mode_before_selection", [](auto& s) { return double(uint8_t(s.map_mode_before_selection)); }, 2.0},
		{"window_data", [](auto& s) { return double(s.window_data != nullptr); }, 0.0},
		{"ui_refresh_requested", [](auto& s) { return double(s.ui_refresh_requested.load()); }, 0.0},
		{"map_labels_dirty", [](auto& s) { return double(s.map_labels_dirty.load()); }, 1.0},
		{"province_labels_dirty", [](auto& s) { return double(s.province_labels_dirty.load()); }, 1.0},
		{"save_list_changed", [](auto& s) { return double(s.save_list_changed.load()); }, 0.0},
		{"quit_requested", [](auto& s) { return double(s.quit_requested.load()); }, 0.0},
		{"game_speed", [](auto& s) { return double(s.game_speed.load()); }, 0.0},
		{"paused_by_popup", [](auto& s) { return double(s.paused_by_popup.load()); }, 0.0},
		{"railroads_changed", [](auto& s) { return double(s.railroads_changed.load()); }, 1.0},
		{"map_view.active_map_mode", [](auto& s) { return double(uint8_t(s.map_view.active_map_mode)); }, 1.0},
		{"map_view.selected_province", [](auto& s) { return double(s.map_view.selected_province.value); }, 0.0},
		{"map_view.camera_position x", [](auto& s) { return double(s.map_view.camera_position.x); }, 0.5},
		{"map_view.camera_position y", [](auto& s) { return double(s.map_view.camera_position.y); }, 0.5},
		{"map_view.pan_anchor x", [](auto& s) { return double(s.map_view.pan_anchor.x); }, 0.5},
		{"map_view.camera_velocity y", [](auto& s) { return double(s.map_view.camera_velocity.y); }, 0.0},
		{"map_view.zoom", [](auto& s) { return double(s.map_view.zoom); }, 1.0},
		{"map_view.zoom_velocity", [](auto& s) { return double(s.map_view.zoom_velocity); }, 1.0},
		{"map_view.key_zoom_velocity", [](auto& s) { return double(s.map_view.key_zoom_velocity); }, 0.0},
		{"map_view.last_update_time", [](auto& s) { return double(s.map_view.last_update_time); }, 0.0},
		{"console economy_dump", [](auto& s) { return double(s.console_cheats.economy_dump); }, 0.0},
		{"autosave_slot", [](auto& s) { return double(s.autosave_slot); }, 0.0},
	};
	for(auto const& c : cases)
		EXPECT_EQ(c.get(*fresh), c.expected) << c.member;

	// These array loops use ASSERT, which leaves the test at the first wrong element, so a bad
	// array reports one failure instead of one for each element.
	for(uint8_t b : fresh->scenario_checksum)
		ASSERT_EQ(b, 0);
	for(auto const& m : fresh->pending_diplomatic_messages)
		ASSERT_EQ(m.kind, diplomatic_message::type::none);
	for(float v : fresh->player_stockpile_history)
		ASSERT_EQ(v, 0.0f);
	// The comparison is on bytes, so a -0.0 in place of a 0 would fail although it compares equal
	// as a float. The identity matrix is its own transpose, so the check holds for row or column
	// order alike.
	float const identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
	EXPECT_EQ(std::memcmp(&fresh->map_view.globe_rotation[0][0], identity, sizeof(identity)), 0);
	EXPECT_TRUE(fresh->loaded_scenario_file.empty() && fresh->pending_load_path.empty());
	// The exact time can't be known here. The steady clock does not go backwards, so a time taken
	// at construction is at most the present one.
	EXPECT_LE(fresh->loop_times.last_update, std::chrono::steady_clock::now());
}

TEST_F(state_test, building_definition_defaults) {
	for(auto const& b : fresh->economy_definitions.building_definitions) {
		EXPECT_EQ(b.colonial_points, (std::array<int32_t, 8>{30, 50, 70, 90, 110, 130, 150, 170}));
		EXPECT_EQ(b.colonial_range, 50);
		EXPECT_EQ(b.max_level, 6);
		EXPECT_EQ(b.time, 1080);
		EXPECT_EQ(b.infrastructure, 0.16f);
		EXPECT_FALSE(b.name.is_valid());
		EXPECT_FALSE(b.defined);
	}
	// The loop above would pass without checking anything if the table were empty, so its size is
	// tested as well.
	EXPECT_EQ(fresh->economy_definitions.building_definitions.size(), 8u);
}

TEST_F(state_test, user_settings_defaults) {
	auto const& u = fresh->user_settings;
	// The comparison reads up to the first NUL, so the locale buffer has to be terminated.
	EXPECT_STREQ(u.locale.data(), "en-US");
	EXPECT_EQ(u.master_volume, 0.5f);
	EXPECT_EQ(u.zoom_speed, 20.0f);
	EXPECT_EQ(u.map_perspective_factor, 0.185f);
	EXPECT_EQ(u.map_label, 2);
	EXPECT_EQ(u.antialias_level, 4);
	EXPECT_EQ(u.map_projection, 1);
	EXPECT_EQ(u.notify_rebels_defeat, 1);
	for(uint8_t v : u.outliner_views)
		EXPECT_EQ(v, 1);
	// Message type 0 for the player's own nation: log, popup, pause and sound.
	EXPECT_EQ(u.self_message_settings[0], 0x0f);
	// Each row gives one message type and its flag byte in the three settings arrays. 0x0f has the
	// four low bits set, 0x0b lacks bit 2, 0x09 keeps bits 0 and 3, and 0x01 keeps bit 0 alone,
	// which is the log flag in the rows for saves.
	struct {
		size_t type;
		uint8_t self, interesting, other;
	} const bytes[] = {
		{0, 0x0f, 0x09, 0x00},
		{2, 0x09, 0x09, 0x00},
		{18, 0x0b, 0x0b, 0x0b},
		{26, 0x09, 0x0b, 0x0b},
		{81, 0x0b, 0x0b, 0x09},
		{100, 0x0b, 0x0b, 0x0b},
		{101, 0x09, 0x09, 0x09},
		{102, 0x01, 0x00, 0x00}, // a save: logged for the player
		{103, 0x01, 0x00, 0x00}, // a failed autosave: logged for the player
		{104, 0x00, 0x00, 0x00},
		{127, 0x00, 0x00, 0x00},
	};
	for(auto const& b : bytes) {
		EXPECT_EQ(u.self_message_settings[b.type], b.self) << b.type;
		EXPECT_EQ(u.interesting_message_settings[b.type], b.interesting) << b.type;
		EXPECT_EQ(u.other_message_settings[b.type], b.other) << b.type;
	}
	// The rows above cover five types with a non-zero byte for other nations: 18, 26, 81, 100 and
	// 101. Counting the whole array gives 10, so a flag set or lost on a type without a row also
	// shows.
	size_t other_set = 0;
	for(uint8_t v : u.other_message_settings)
		other_set += v != 0;
	EXPECT_EQ(other_set, 10u);
}

TEST_F(state_test, network_defaults) {
	auto const& n = fresh->network_data;
	EXPECT_EQ(n.ip_address, "127.0.0.1");
	EXPECT_EQ(n.is_new_game, 1);
	EXPECT_EQ(n.handshake, 1);
	EXPECT_EQ(n.receiving_header, 1);
	EXPECT_EQ(n.finished, 0);
	EXPECT_EQ(n.player_names.max_load_factor(), 0.8f);
	EXPECT_TRUE(n.outgoing_commands.read_available() == 0);
	// Every client slot starts unused. Its socket is -1 because 0 can be a real descriptor on
	// POSIX systems, and it plays no nation.
	for(auto const& c : n.clients) {
		EXPECT_EQ(c.handshake, 1);
		EXPECT_EQ(c.receiving_header, 1);
		EXPECT_EQ(c.socket_fd, -1);
		EXPECT_FALSE(c.playing_as.is_valid());
	}
}

// Records that saves and scenario files store as raw bytes: a record built over dirty memory
// must give the same bytes as one built over zeroed memory, or files and checksums would carry
// whatever the stack or heap held before.
template<typename T, typename... A>
bool same_bytes_over_dirty_memory(A... args) {
	// Placement new needs storage aligned for T, which a plain byte array does not promise.
	alignas(T) unsigned char dirty[sizeof(T)];
	alignas(T) unsigned char clean[sizeof(T)];
	std::memset(dirty, 0xA5, sizeof(T));
	std::memset(clean, 0, sizeof(T));
	// The braces pass the same arguments to both records; with no arguments they value-initialise
	// T. A byte that construction does not write, padding included, keeps 0xA5 in one buffer and 0
	// in the other.
	auto* a = new(dirty) T{args...};
	auto* b = new(clean) T{args...};
	// The bytes are compared while both records are alive, before the destructors below can change
	// anything.
	bool const same = std::memcmp(dirty, clean, sizeof(T)) == 0;
	// Objects made by placement new are not destroyed with their buffer, so the destructors are
	// called by hand.
	a->~T();
	b->~T();
	return same;
}

TEST(raw_records, carry_no_stray_bytes) {
	EXPECT_TRUE((same_bytes_over_dirty_memory<sys::great_nation>(sys::date(9), dcon::nation_id(uint16_t(3)))));
	EXPECT_TRUE((same_bytes_over_dirty_memory<sys::value_modifier_segment>(1.5f, dcon::trigger_key(uint16_t(2)))));
	EXPECT_TRUE(same_bytes_over_dirty_memory<economy::building_information>());
	EXPECT_TRUE(same_bytes_over_dirty_memory<military::military_definitions_fixed>());
	EXPECT_TRUE(same_bytes_over_dirty_memory<military::unit_definition>());
	EXPECT_TRUE(same_bytes_over_dirty_memory<culture::folder_info>());
}

// Upper and lower case ASCII letters differ only in bit 0x20: 'P' is 0x50 and 'p' is 0x70.
// Ignoring that bit gives matching without regard to case, but it also makes some pairs of other
// characters equal, and the cases below fix that behaviour.
TEST(key_lookup, matches_ignoring_bit_0x20_only) {
	auto s = sys::make_state();
	auto add = [&](std::string_view text) { return s->add_key_utf8(text); };
	EXPECT_EQ(sys::key_string(s->key_buffer, dcon::text_key()), "");
	auto const province = add("PROV_name");
	auto const at = add("a@b");
	auto const long_key = add("Capital_of_the_NORTHERN_reach"); // three full pieces of eight and five bytes
	EXPECT_EQ(sys::key_string(s->key_buffer, province), "PROV_name");

	// The long candidates probe different parts of the 29-byte key. "reaci" differs in the last
	// byte, inside the five-byte tail; "northerm" differs at byte 22, inside the third piece of
	// eight; "reac" is a 28-byte prefix, so equal pieces without equal length must not match.
	struct {
		std::string_view candidate;
		bool found;
	} const cases[] = {
		{"PROV_name", true},
		{"prov_NAME", true},
		{"prov_nam", false},
		{"prov_namee", false},
		{"prov_nbme", false},
		{"a`b", true}, // '@' and '`' differ only in bit 0x20
		{"A@B", true},
		{"", false},
		{"capital_OF_THE_northern_REACH", true},
		{"capital_of_the_northern_reaci", false},
		{"capital_of_the_northerm_reach", false},
		{"Capital_of_the_NORTHERN_reac", false},
	};
	for(auto const& c : cases)
		EXPECT_EQ(s->key_lookup.find(c.candidate) != s->key_lookup.end(), c.found) << c.candidate;
	// The lookup returns the stored key, not merely a yes or no, even under a spelling that was
	// not added.
	EXPECT_EQ(*s->key_lookup.find(std::string_view("A`b")), at);
	// Keys that are equal under the rule are one entry, and the first spelling stays.
	EXPECT_EQ(add("prov_NAME"), province);
	EXPECT_EQ(s->to_string_view(province), "PROV_name");
	EXPECT_EQ(add("CAPITAL_OF_THE_NORTHERN_REACH"), long_key);
	// Five additions have been made, but two of them repeated an earlier key, so three entries
	// remain.
	EXPECT_EQ(s->key_lookup.size(), 3u);
	// The empty text, and text after a zero byte, add nothing.
	auto const size_before = s->key_buffer.size();
	EXPECT_FALSE(add("").is_valid());
	// The lengths are given because a view made from the literal alone would stop at the zero
	// byte: this one would be empty, and the next would hold just "a@b".
	EXPECT_FALSE(add(std::string_view("\0abc", 4)).is_valid());
	EXPECT_EQ(add(std::string_view("a@b\0zzz", 7)), at);
	EXPECT_EQ(s->key_buffer.size(), size_before);
	// Game text: Windows-1252 bytes become UTF-8 before they are looked up.
	auto const city = s->add_key_win1252("Gr\xE4z");
	// The byte 0xE4 becomes the two bytes 0xC3 0xA4.
	EXPECT_EQ(s->to_string_view(city), "Gr\xC3\xA4z");
	EXPECT_EQ(s->add_key_utf8("Gr\xC3\xA4z"), city);
	// The name takes five bytes in UTF-8 and one for its terminator. Adding it a second time as
	// UTF-8 found the same entry and stored nothing.
	EXPECT_EQ(s->key_buffer.size(), size_before + 6);
}

// Thousands of keys, so that the table grows many times and its probe runs cross one another: each is
// found under another case, texts one byte off are not, each key is visited once, and the keys that
// erase_if keeps are all still found (and the dropped ones not) after the table is made again.
TEST(key_lookup, finds_each_of_many_keys_through_growth_erasure_and_a_new_buffer) {
	auto s = sys::make_state();
	std::vector<dcon::text_key> keys;
	std::vector<std::string> texts;
	for(int32_t i = 0; i < 5000; ++i) {
		// 7919 and 100003 have no common factor, so the remainders differ for all 5000 values of i
		// and no text repeats; the size check below relies on that. For example, 0 gives
		// "key_0_ADJ", 1 gives "key_7919" and 13 gives "key_2944". The largest product, 39587081,
		// fits in an int32_t.
		texts.push_back("key_" + std::to_string(i * 7919 % 100003) + (i % 3 == 0 ? "_ADJ" : ""));
		keys.push_back(s->add_key_utf8(texts.back()));
	}
	ASSERT_EQ(s->key_lookup.size(), keys.size());
	auto upper = [](std::string t) {
		// The cast matters because toupper is undefined for negative values other than EOF, and
		// char may be signed.
		for(auto& ch : t)
			ch = char(std::toupper(uint8_t(ch)));
		return t;
	};
	for(size_t i = 0; i < keys.size(); ++i) {
		auto const it = s->key_lookup.find(upper(texts[i]));
		// This has to be an ASSERT, since the next line dereferences the iterator.
		ASSERT_NE(it, s->key_lookup.end()) << texts[i];
		EXPECT_EQ(*it, keys[i]);
		EXPECT_EQ(s->key_lookup.find(texts[i] + "x"), s->key_lookup.end());
	}
	std::vector<uint32_t> visited;
	for(auto k : s->key_lookup)
		visited.push_back(k.value);
	// The order of iteration is not part of the check, so both lists are sorted. A key visited
	// twice or missed would still make them differ.
	std::sort(visited.begin(), visited.end());
	std::vector<uint32_t> expected;
	for(auto k : keys)
		expected.push_back(k.value);
	std::sort(expected.begin(), expected.end());
	EXPECT_EQ(visited, expected);

	// Every other key dropped; the set then reads a copy of the buffer, the original cleared.
	EXPECT_EQ(s->key_lookup.erase_if([&](dcon::text_key k) { return (k.value / 3) % 2 == 0; }),
		size_t(std::count_if(keys.begin(), keys.end(), [](dcon::text_key k) { return (k.value / 3) % 2 == 0; })));
	// The copy is taken while the text is intact. Zeroing the original after rehome means that a
	// lookup still reading the old buffer would fail to match.
	std::vector<char> copy = s->key_buffer;
	s->key_lookup.rehome(&copy);
	std::fill(s->key_buffer.begin(), s->key_buffer.end(), char(0));
	for(size_t i = 0; i < keys.size(); ++i) {
		// This must stay the exact opposite of the predicate given to erase_if: values 3 to 5 are
		// kept, 6 to 8 dropped, 9 to 11 kept, and so on.
		bool const kept = (keys[i].value / 3) % 2 != 0;
		auto const it = s->key_lookup.find(texts[i]);
		EXPECT_EQ(it != s->key_lookup.end(), kept) << texts[i];
		// A failed EXPECT does not leave the test, so the iterator is checked again before it is
		// read.
		if(kept && it != s->key_lookup.end()) {
			EXPECT_EQ(*it, keys[i]);
		}
	}
	// The copy is declared after the state and so is destroyed before it; without this call the
	// set would be left pointing at a dead vector. The original buffer now holds zeros, so the
	// keys are cleared too.
	s->key_lookup.rehome(&s->key_buffer);
	s->key_lookup.clear();
}

// A unit name is read no further than its table, so a table that lost its last NUL (as a damaged
// file could bring) ends the last name at the table's end; such a table is not well formed.
TEST(unit_names, are_read_within_the_table_and_an_unterminated_table_is_not_well_formed) {
	auto s = sys::make_state();
	EXPECT_TRUE(sys::well_formed(s->unit_names)); // no names at all
	auto const ney = s->add_unit_name("Ney");
	auto const murat = s->add_unit_name("Murat");
	EXPECT_EQ(s->to_string_view(ney), "Ney");
	EXPECT_EQ(s->to_string_view(murat), "Murat");
	EXPECT_EQ(s->to_string_view(dcon::unit_name_id{}), "");
	// Two names are stored, so this id lies past them and reads as empty, like the null id above.
	EXPECT_EQ(s->to_string_view(dcon::unit_name_id{3}), "");
	EXPECT_TRUE(sys::well_formed(s->unit_names));

	auto& t = s->unit_names;
	// This removes the NUL that ends "Murat", so the name can end only at the edge of the table.
	t.text.pop_back();
	t.text.shrink_to_fit(); // nothing past the table, so a read beyond it is one the sanitizer sees
	EXPECT_EQ(s->to_string_view(murat), "Murat");
	EXPECT_FALSE(sys::well_formed(t));
	// The terminator is restored first, so that the offset added next is what makes the table
	// malformed. The id 3 now has an entry, but its offset equals the text's size and it still
	// reads as empty.
	t.text.push_back(0);
	t.offsets.push_back(uint32_t(t.text.size())); // an offset past the text
	EXPECT_EQ(s->to_string_view(dcon::unit_name_id{3}), "");
	EXPECT_FALSE(sys::well_formed(t));
	sys::unit_name_table offsets_only;
	// Even offset 0 lies outside an empty text.
	offsets_only.offsets = { 0 };
	EXPECT_FALSE(sys::well_formed(offsets_only));
}

template<typename ring_type, typename value_type>
size_t fill(ring_type& r, value_type const& v) {
	// Pushes until the ring refuses and returns how many values it took, which is the capacity if
	// the ring was empty. The ring is left full, and the loop ends only because a full ring
	// returns false.
	size_t n = 0;
	while(r.push(v))
		++n;
	return n;
}

TEST(rings, hold_their_capacity_then_refuse) {
	auto s = sys::make_state();
	EXPECT_EQ(s->notification_queue.read_available(), 0u);
	EXPECT_EQ(fill(s->command_queue, command::command_record{}), 1024u);
	EXPECT_EQ(fill(s->new_national_event_queue, event::pending_national_event{}), 1024u);
	EXPECT_EQ(fill(s->new_free_national_event_queue, event::pending_free_national_event{}), 1024u);
	EXPECT_EQ(fill(s->new_provincial_event_queue, event::pending_provincial_event{}), 1024u);
	EXPECT_EQ(fill(s->new_free_provincial_event_queue, event::pending_free_provincial_event{}), 1024u);
	EXPECT_EQ(fill(s->diplomatic_request_queue, diplomatic_message::message{}), 256u);
	EXPECT_EQ(fill(s->naval_battle_reports, military::naval_battle_report{}), 256u);
	EXPECT_EQ(fill(s->land_battle_reports, military::land_battle_report{}), 256u);
	EXPECT_EQ(fill(s->network_data.outgoing_commands, command::command_record{}), 1024u);

	// Notifications keep their order and their callables.
	int calls = 0;
	// Types run from 0 to 72 and then repeat, so the first messages can be told apart by type when
	// they are popped. The callables are stored but not called here.
	for(size_t i = 0; i < 2048; ++i) {
		notification::message m;
		m.type = uint8_t(i % 73);
		m.body = [&calls](sys::state&, text::layout_base&) { ++calls; };
		ASSERT_TRUE(s->notification_queue.push(std::move(m))) << i;
	}
	// After 2048 messages the ring is full and must refuse another.
	EXPECT_FALSE(s->notification_queue.push(notification::message{}));
	notification::message out;
	ASSERT_TRUE(s->notification_queue.pop(out));
	EXPECT_EQ(out.type, 0);
	// Popping into the same object replaces the first message; type 1 shows the order, and the
	// callable must have come through the ring with it.
	ASSERT_TRUE(s->notification_queue.pop(out));
	EXPECT_EQ(out.type, 1);
	ASSERT_TRUE(bool(out.body));
	// The two pops freed room, so a push is accepted again.
	EXPECT_TRUE(s->notification_queue.push(notification::message{}));
}

TEST(rng_state, draws_read_seed_and_date) {
	auto s = sys::make_state();
	s->current_date = sys::date(0);
	// With the default seed of 0 and this date the draw is pinned to one number, so a change to
	// the generator's arithmetic or to how it mixes its inputs shows here.
	EXPECT_EQ(rng::random64(*s, 0), 0x8a81fd622c0f82caull);

	s->game_seed = 12345;
	s->current_date = sys::date(400);
	// The date serves as the counter: a draw from the state equals an explicit draw with counter
	// 400. The next lines tie the 128-bit draw to it, its first half being the 64-bit draw.
	EXPECT_EQ(rng::random64(*s, 9), rng::random64_with_counter(*s, 400, 9));
	EXPECT_EQ(rng::random128(*s, 9).first, rng::random64(*s, 9));
	EXPECT_EQ(rng::random128(*s, 9).second, rng::random128_with_counter(*s, 400, 9).second);
	uint64_t const today = rng::random64(*s, 9);
	// Moving the date changes the draw, while naming counter 400 explicitly still gives the
	// earlier value, so a past draw can be repeated.
	s->current_date += 1;
	EXPECT_NE(rng::random64(*s, 9), today);
	EXPECT_EQ(rng::random64_with_counter(*s, 400, 9), today);
}

} // namespace

} // namespace core_state_test
